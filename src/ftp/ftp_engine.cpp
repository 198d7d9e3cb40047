#include "ftp/ftp_engine.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/paths.h"
#include "common/text_case.h"
#include "files/sent_record.h"

namespace {

// The pin libcurl checks (the SHA-256 of the certificate's public key, base64) and the same
// hash as the user reads it, from the certificate as PEM text.
std::optional<FtpEngine::PeerKey> PublicKeyOf(const std::string& pem) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> input(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(
        input ? PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr) : nullptr, X509_free);
    if (!certificate) {
        return std::nullopt;
    }
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(X509_get0_pubkey(certificate.get()), &der);
    if (length <= 0) {
        return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(der, static_cast<std::size_t>(length), digest, &size, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    unsigned char encoded[4 * EVP_MAX_MD_SIZE];
    EVP_EncodeBlock(encoded, digest, static_cast<int>(size));
    FtpEngine::PeerKey key{"sha256//" + std::string(reinterpret_cast<char*>(encoded)), "SHA256"};
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (unsigned int i = 0; i < size; ++i) {
        key.fingerprint += ':';
        key.fingerprint += kDigits[digest[i] >> 4];
        key.fingerprint += kDigits[digest[i] & 0x0F];
    }
    return key;
}

constexpr long kConnectTimeoutSeconds = 30;
// Large pieces per step of the driver loop: fewer rounds for big files.
constexpr long kTransferBuffer = 512 * 1024;
constexpr std::size_t kLargestLog = 1024 * 1024;

size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

struct FtpEngine::Handles {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* quote = nullptr;

    // The conversation with the server goes to the log; it also tells whether TLS was agreed.
    static int Debug(CURL*, curl_infotype kind, char* data, size_t size, void* engine);
    // An SFTP server's host key: taken when known_hosts holds it, refused otherwise (the
    // session asks the user and adds it, or warns of a changed key).
    static int CheckHostKey(CURL*, const curl_khkey* known, const curl_khkey* found,
                            curl_khmatch match, void* engine);

    ~Handles() {
        if (easy != nullptr && multi != nullptr) {
            curl_multi_remove_handle(multi, easy);
        }
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
        curl_slist_free_all(quote);
    }
};

std::string FtpErrorMeaning(int code) {
    static const std::pair<CURLcode, const char*> kMeanings[] = {
        {CURLE_COULDNT_RESOLVE_HOST, "The server's name could not be found."},
        {CURLE_COULDNT_CONNECT, "The server could not be reached."},
        {CURLE_OPERATION_TIMEDOUT, "The server did not answer in time."},
        {CURLE_LOGIN_DENIED, "The server refused the user name or password."},
        {CURLE_REMOTE_ACCESS_DENIED, "The server refused access to that file or folder."},
        {CURLE_REMOTE_FILE_NOT_FOUND, "The file or folder is not on the server."},
        {CURLE_QUOTE_ERROR, "The server refused the command."},
        {CURLE_UPLOAD_FAILED, "The server refused to take the file."},
        {CURLE_PEER_FAILED_VERIFICATION, "The server's certificate could not be verified."},
        {CURLE_SSL_CONNECT_ERROR, "The encrypted connection could not be set up."},
        {CURLE_USE_SSL_FAILED, "The server does not offer the encryption asked for."},
        {CURLE_SEND_ERROR, "The connection to the server broke off."},
        {CURLE_RECV_ERROR, "The connection to the server broke off."},
        {CURLE_READ_ERROR, "A local file could not be read."},
        {CURLE_WRITE_ERROR, "A local file could not be written."},
        {CURLE_SSH, "The SSH connection failed."},
    };
    if (code == FtpEngine::kUnknownHostKey) {
        return "The server's host key is not among the known hosts.";
    }
    if (code == FtpEngine::kChangedHostKey) {
        return "The server's host key differs from the one known for it: the connection was "
               "refused.";
    }
    for (const auto& [known, meaning] : kMeanings) {
        if (code == -static_cast<int>(known)) {
            return meaning;
        }
    }
    return std::string();
}

int FtpEngine::Handles::Debug(CURL*, curl_infotype kind, char* data, size_t size, void* engine) {
    // The files' bytes pass here too: they are not logged, nor copied.
    if (kind != CURLINFO_HEADER_OUT && kind != CURLINFO_HEADER_IN && kind != CURLINFO_TEXT) {
        return 0;
    }
    auto* self = static_cast<FtpEngine*>(engine);
    const std::string text(data, size);
    if (kind == CURLINFO_HEADER_OUT) {
        if (text.rfind("AUTH TLS", 0) == 0 || text.rfind("AUTH SSL", 0) == 0) {
            self->authSent_ = true;
        }
        // The password stays out of the log.
        self->logLine(
            "> " + (text.rfind("PASS ", 0) == 0 ? std::string("PASS ****") : WithoutLineEnd(text)));
    } else if (kind == CURLINFO_HEADER_IN) {
        if (self->authSent_ && text.rfind("234", 0) == 0) {
            self->usesTls_ = true;
        }
        self->authSent_ = false;
        self->logLine("< " + WithoutLineEnd(text));
    } else if (kind == CURLINFO_TEXT) {
        self->logLine("* " + WithoutLineEnd(text));
    }
    return 0;
}

int FtpEngine::Handles::CheckHostKey(CURL*, const curl_khkey*, const curl_khkey* found,
                                     curl_khmatch match, void* engine) {
    auto* self = static_cast<FtpEngine*>(engine);
    if (found != nullptr && found->key != nullptr && found->len > 0) {
        self->hostKey_ = SshHostKey{std::string(found->key, found->len)};
    }
    if (match == CURLKHMATCH_OK) {
        return CURLKHSTAT_FINE;
    }
    self->hostKeyProblem_ = match == CURLKHMATCH_MISMATCH ? kChangedHostKey : kUnknownHostKey;
    return CURLKHSTAT_REJECT;
}

FtpEngine::FtpEngine(std::string logPath) : logPath_(std::move(logPath)) {}

FtpEngine::~FtpEngine() {
    ftpeClose();
    ftpeRelease();
}

void FtpEngine::logLine(const std::string& text) {
    if (!log_.is_open()) {
        return;
    }
    // No password reaches the log, wherever the user typed it (the server field may hold
    // "ftp://user:secret@host").
    std::string line = text;
    if (password_.size() >= 3) {
        for (std::size_t at = line.find(password_); at != std::string::npos;
             at = line.find(password_, at + 4)) {
            line.replace(at, password_.size(), "****");
        }
    }
    const std::size_t scheme = line.find("://");
    const std::size_t at = scheme == std::string::npos ? std::string::npos : line.find('@', scheme);
    const std::size_t colon =
        scheme == std::string::npos ? std::string::npos : line.find(':', scheme + 3);
    if (at != std::string::npos && colon < at && line.find('/', scheme + 3) > at) {
        line.replace(colon + 1, at - colon - 1, "****");
    }
    if (logged_ + line.size() > kLargestLog) {
        // The old half goes aside once the log reaches its size: conftp.log.1.
        log_.close();
        std::error_code error;
        std::filesystem::rename(logPath_, logPath_ + ".1", error);
        log_.open(logPath_, std::ios::trunc);
        logged_ = 0;
    }
    log_ << line << '\n';
    log_.flush();
    logged_ += line.size() + 1;
}

int FtpEngine::ftpeAttach() {
    curl_global_init(CURL_GLOBAL_ALL);
    if (!log_.is_open()) {
        log_.open(logPath_, std::ios::app);
        std::error_code error;
        const auto size = std::filesystem::file_size(logPath_, error);
        logged_ = error ? 0 : static_cast<std::size_t>(size);
    }
    if (!handles_) {
        handles_ = std::make_unique<Handles>();
        handles_->easy = curl_easy_init();
        handles_->multi = curl_multi_init();
    }
    return handles_->easy != nullptr && handles_->multi != nullptr ? 0 : -CURLE_FAILED_INIT;
}

void FtpEngine::ftpeLog(const std::string& text) {
    logLine(text);
}

void FtpEngine::prepare(const std::string& url) {
    CURL* easy = handles_->easy;
    // A reset keeps the open connection; every request sets what it needs anew.
    curl_easy_reset(easy);
    curl_slist_free_all(handles_->quote);
    handles_->quote = nullptr;
    body_.clear();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password_.c_str());
    if (freshConnection_) {
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        freshConnection_ = false;
    }
    hostKeyProblem_ = 0;
    if (secureShell_) {
        prepareSecureShell();
    } else {
        curl_easy_setopt(easy, CURLOPT_USE_SSL,
                         static_cast<long>(requireTls_             ? CURLUSESSL_ALL
                                           : usesTls_ && !dataTls_ ? CURLUSESSL_CONTROL
                                                                   : CURLUSESSL_TRY));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, verifyPeer_ ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, verifyPeer_ ? 2L : 0L);
        if (!pinnedKey_.empty()) {
            curl_easy_setopt(easy, CURLOPT_PINNEDPUBLICKEY, pinnedKey_.c_str());
        }
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // A transfer where no byte moves for the stall limit has failed.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds_);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, binary_ ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, Handles::Debug);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
}

void FtpEngine::prepareSecureShell() {
    CURL* easy = handles_->easy;
    curl_easy_setopt(easy, CURLOPT_SSH_KNOWNHOSTS, knownHosts_.c_str());
    curl_easy_setopt(easy, CURLOPT_SSH_KEYFUNCTION, Handles::CheckHostKey);
    curl_easy_setopt(easy, CURLOPT_SSH_KEYDATA, this);
    // The agent, the user's key, then the password: what the server takes first wins.
    long ways = CURLSSH_AUTH_AGENT;
    if (!keyFile_.empty()) {
        ways |= CURLSSH_AUTH_PUBLICKEY;
        curl_easy_setopt(easy, CURLOPT_SSH_PRIVATE_KEYFILE, keyFile_.c_str());
        if (!publicKeyFile_.empty()) {
            curl_easy_setopt(easy, CURLOPT_SSH_PUBLIC_KEYFILE, publicKeyFile_.c_str());
        }
    }
    if (!password_.empty()) {
        ways |= CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    }
    curl_easy_setopt(easy, CURLOPT_SSH_AUTH_TYPES, ways);
}

int FtpEngine::perform() {
    curl_multi_add_handle(handles_->multi, handles_->easy);
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(handles_->multi, &running) != CURLM_OK) {
            return finish(CURLE_FAILED_INIT);
        }
        if (running > 0) {
            waitForSockets(100);
        }
    }
    return finish(CURLE_OK);
}

void FtpEngine::waitForSockets(long most) {
    long wait = most;
    curl_multi_timeout(handles_->multi, &wait);
    if (wait < 0 || wait > most) {
        wait = most;
    }
    curl_multi_poll(handles_->multi, nullptr, 0, static_cast<int>(wait), nullptr);
}

int FtpEngine::finish(int result) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(handles_->multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            result = message->data.result;
        }
    }
    curl_multi_remove_handle(handles_->multi, handles_->easy);
    if (result == CURLE_PEER_FAILED_VERIFICATION && hostKeyProblem_ != 0) {
        return hostKeyProblem_;
    }
    return result == CURLE_OK ? 0 : -result;
}

std::string FtpEngine::folderUrl(const std::string& path) const {
    std::string url = base_ + "/";
    // SFTP addresses name whole paths; a relative one starts in the login folder ("~").
    if (secureShell_ && (path.empty() || path.front() != '/')) {
        url += "~/";
    }
    bool absolute = !secureShell_ && !path.empty() && path.front() == '/';
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string segment = path.substr(start, end - start);
        if (!segment.empty()) {
            if (absolute) {
                // The path begins at the server's root, not in the login folder.
                url += "%2F";
                absolute = false;
            }
            char* escaped =
                curl_easy_escape(handles_->easy, segment.c_str(), static_cast<int>(segment.size()));
            url += std::string(escaped) + "/";
            curl_free(escaped);
        }
        start = end + 1;
    }
    if (absolute) {
        url += "%2F";
    }
    return url;
}

std::string FtpEngine::fileUrl(const std::string& name) const {
    char* escaped = curl_easy_escape(handles_->easy, name.c_str(), static_cast<int>(name.size()));
    const std::string url = folderUrl(serverDir_) + escaped;
    curl_free(escaped);
    return url;
}

int FtpEngine::ftpeConnect(const std::string& server, const std::string& user,
                           const std::string& password) {
    if (!handles_ && ftpeAttach() < 0) {
        return -CURLE_FAILED_INIT;
    }
    secureShell_ = server.rfind("sftp://", 0) == 0;
    base_ = secureShell_ || server.rfind("ftp://", 0) == 0 ? server : "ftp://" + server;
    while (!base_.empty() && base_.back() == '/') {
        base_.pop_back();
    }
    if (secureShell_) {
        readHostAndPort();
        // The SSH folder is read once a login, not for every request.
        knownHosts_ = KnownHostsPath();
        keyFile_ = UserKeyFile().value_or(std::string());
        std::error_code error;
        publicKeyFile_ =
            !keyFile_.empty() && std::filesystem::is_regular_file(keyFile_ + ".pub", error)
                ? keyFile_ + ".pub"
                : std::string();
    }
    hostKey_.reset();
    user_ = user;
    password_ = password;
    usesTls_ = false;
    dataTls_ = true;
    // A login of its own, so that what it agrees on (TLS) is seen.
    freshConnection_ = true;
    prepare(base_ + "/");
    curl_easy_setopt(handles_->easy, CURLOPT_NOBODY, 1L);
    const int result = perform();
    if (result < 0) {
        return result;
    }
    char* entry = nullptr;
    curl_easy_getinfo(handles_->easy, CURLINFO_FTP_ENTRY_PATH, &entry);
    // The folder the server put the user in at login.
    serverDir_ = entry != nullptr ? entry : "/";
    if (secureShell_) {
        logLine("--> SFTP: the login and the files travel encrypted; host key " +
                (hostKey_ ? hostKey_->fingerprint() : std::string("known")));
    } else {
        logLine(usesTls_ ? "--> TLS in use: the login and the files travel encrypted"
                         : "--> Plain FTP: the server offers no TLS");
    }
    return 0;
}

void FtpEngine::readHostAndPort() {
    host_.clear();
    port_ = 22;
    CURLU* address = curl_url();
    if (curl_url_set(address, CURLUPART_URL, base_.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(address, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            host_ = host;
            // known_hosts names an IPv6 address without its brackets.
            if (host_.size() > 2 && host_.front() == '[') {
                host_ = host_.substr(1, host_.size() - 2);
            }
        }
        if (curl_url_get(address, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            port_ = std::atol(port);
        }
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(address);
}

bool FtpEngine::trustHostKey() {
    if (!hostKey_ || host_.empty() || hostKey_->type().empty()) {
        return false;
    }
    const bool added = AddKnownHost(knownHosts_, KnownHostsLine(host_, port_, *hostKey_));
    logLine(added ? "--> Host key " + hostKey_->fingerprint() + " of " + host_ +
                        " added to the known hosts"
                  : "--> The known hosts file " + knownHosts_ + " cannot be written");
    return added;
}

std::optional<FtpEngine::PeerKey> FtpEngine::ftpePeerKey() {
    if (!handles_) {
        return std::nullopt;
    }
    const bool verified = verifyPeer_;
    const std::string pinned = pinnedKey_;
    verifyPeer_ = false;
    pinnedKey_.clear();
    prepare(base_ + "/");
    curl_easy_setopt(handles_->easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(handles_->easy, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(handles_->easy, CURLOPT_FRESH_CONNECT, 1L);
    // The unverified connection is not kept for later requests.
    curl_easy_setopt(handles_->easy, CURLOPT_FORBID_REUSE, 1L);
    perform();
    verifyPeer_ = verified;
    pinnedKey_ = pinned;
    curl_certinfo* chain = nullptr;
    curl_easy_getinfo(handles_->easy, CURLINFO_CERTINFO, &chain);
    if (chain == nullptr || chain->num_of_certs < 1) {
        return std::nullopt;
    }
    for (curl_slist* field = chain->certinfo[0]; field != nullptr; field = field->next) {
        const std::string text = field->data;
        if (text.rfind("Cert:", 0) == 0) {
            return PublicKeyOf(text.substr(5));
        }
    }
    return std::nullopt;
}

int FtpEngine::ftpeSetServerDir(const std::string& path) {
    prepare(folderUrl(path));
    // An SFTP folder is there when it can be listed; FTP changes into it.
    if (!secureShell_) {
        curl_easy_setopt(handles_->easy, CURLOPT_NOBODY, 1L);
    }
    const int result = perform();
    if (result == 0) {
        serverDir_ = path;
    }
    return result;
}

int FtpEngine::ftpeGetList() {
    const int listed = listOnce();
    // Clear files are no choice when only encryption will do.
    if (listed >= 0 || !usesTls_ || !dataTls_ || requireTls_) {
        return listed;
    }
    // Some servers take TLS on the login but not on data connections: the login stays
    // encrypted, the files go in clear on a new connection.
    dataTls_ = false;
    freshConnection_ = true;
    logLine(
        "--> The server refuses TLS on data connections: files travel in clear, the login "
        "stays encrypted");
    return listOnce();
}

int FtpEngine::listOnce() {
    entries_.clear();
    // MLSD says what each entry is; servers without it give a LIST.
    int result = 0;
    for (const bool facts : {true, false}) {
        if (facts && secureShell_) {
            continue;
        }
        prepare(folderUrl(serverDir_));
        if (facts) {
            curl_easy_setopt(handles_->easy, CURLOPT_CUSTOMREQUEST, "MLSD");
        }
        result = perform();
        if (result < 0) {
            continue;
        }
        std::istringstream lines(body_);
        std::string line;
        while (std::getline(lines, line)) {
            if (!WithoutLineEnd(line).empty()) {
                FtpEntry entry = ParseListingLine(line, facts);
                if (entry.name != "." && entry.name != "..") {
                    entries_.push_back(std::move(entry));
                }
            }
        }
        return static_cast<int>(entries_.size());
    }
    return result;
}

long long FtpEngine::ftpeGetLocalFSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<long long>(size);
}

bool FtpEngine::openLocalFile(const std::string& path, const std::string& serverName,
                              const char* mode) {
    file_.reset(std::fopen(path.c_str(), mode));
    if (!file_) {
        return false;
    }
    std::setvbuf(file_.get(), nullptr, _IOFBF, kTransferBuffer);
    prepare(fileUrl(serverName));
    return true;
}

std::string FtpEngine::PartName(const std::string& name) {
    return "." + name + ".part";
}

int FtpEngine::ftpePutFile(const std::string& name) {
    return startPut(name, true);
}

int FtpEngine::startPut(const std::string& name, bool underTemporaryName) {
    // Sent under a temporary name and renamed when whole, so that a broken connection never
    // leaves half a page under the real name.
    const std::string sentAs = underTemporaryName ? PartName(name) : name;
    if (!openLocalFile(JoinPath(localDir_, name), sentAs, "rb")) {
        return -CURLE_READ_ERROR;
    }
    transfer_ = Transfer{true, name, underTemporaryName};
    if (underTemporaryName && secureShell_) {
        // SFTP's rename never replaces a file: the old one goes first (a failure there, when
        // there is none, is no failure).
        handles_->quote = curl_slist_append(nullptr, ("*rm " + quotedServerPath(name)).c_str());
        handles_->quote = curl_slist_append(
            handles_->quote,
            ("rename " + quotedServerPath(sentAs) + " " + quotedServerPath(name)).c_str());
        curl_easy_setopt(handles_->easy, CURLOPT_POSTQUOTE, handles_->quote);
    } else if (underTemporaryName) {
        handles_->quote = curl_slist_append(nullptr, ("RNFR " + sentAs).c_str());
        handles_->quote = curl_slist_append(handles_->quote, ("RNTO " + name).c_str());
        curl_easy_setopt(handles_->easy, CURLOPT_POSTQUOTE, handles_->quote);
    }
    curl_easy_setopt(handles_->easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handles_->easy, CURLOPT_UPLOAD_BUFFERSIZE, kTransferBuffer);
    // The content's hash is worked out beside the sending, on a core of its own.
    sentDigest_.clear();
    hashing_ = std::async(std::launch::async, Sha256OfFile, JoinPath(localDir_, name));
    curl_easy_setopt(handles_->easy, CURLOPT_READDATA, file_.get());
    curl_easy_setopt(handles_->easy, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(ftpeGetLocalFSize(JoinPath(localDir_, name))));
    curl_multi_add_handle(handles_->multi, handles_->easy);
    return 0;
}

int FtpEngine::ftpeGetFile(const std::string& name) {
    // Received into a part file beside the target, which takes its place only when whole.
    if (!openLocalFile(JoinPath(localDir_, PartName(name)), name, "wb")) {
        return -CURLE_WRITE_ERROR;
    }
    transfer_ = Transfer{false, name, false};
    curl_easy_setopt(handles_->easy, CURLOPT_WRITEFUNCTION, nullptr);
    curl_easy_setopt(handles_->easy, CURLOPT_WRITEDATA, file_.get());
    curl_easy_setopt(handles_->easy, CURLOPT_BUFFERSIZE, kTransferBuffer);
    curl_multi_add_handle(handles_->multi, handles_->easy);
    return 0;
}

int FtpEngine::ftpeDriver() {
    if (!file_) {
        return 0;
    }
    int running = 0;
    if (curl_multi_perform(handles_->multi, &running) != CURLM_OK) {
        running = 0;
    }
    if (running > 0) {
        // At most 50 ms, sooner when libcurl's timers say so: the driver loop stays lively.
        waitForSockets(50);
        return 1;
    }
    const int result = finish(CURLE_OK);
    file_.reset();
    return completeTransfer(result);
}

int FtpEngine::completeTransfer(int result) {
    const Transfer done = *transfer_;
    transfer_.reset();
    if (done.upload && hashing_.valid()) {
        const std::string digest = hashing_.get();
        if (result == 0) {
            sentDigest_ = digest;
        }
    }
    if (!done.upload) {
        const std::string part = JoinPath(localDir_, PartName(done.name));
        std::error_code error;
        if (result == 0) {
            std::filesystem::rename(part, JoinPath(localDir_, done.name), error);
        }
        if (result != 0 || error) {
            std::filesystem::remove(part, error);
            return result != 0 ? result : -CURLE_WRITE_ERROR;
        }
        return 0;
    }
    if (result == -CURLE_QUOTE_ERROR && done.underTemporaryName) {
        // The server keeps the file but will not rename it: once more, under the real name.
        logLine("--> The server refused to rename " + PartName(done.name) + "; sending " +
                done.name + " under its own name");
        entryCommand("DELE", "rm", PartName(done.name));
        const int restarted = startPut(done.name, false);
        return restarted < 0 ? restarted : 1;
    }
    return result;
}

void FtpEngine::ftpeAbort() {
    if (!transfer_) {
        return;
    }
    const Transfer broken = *transfer_;
    transfer_.reset();
    curl_multi_remove_handle(handles_->multi, handles_->easy);
    file_.reset();
    logLine("--> Transfer of " + broken.name + " cancelled");
    if (broken.upload) {
        // Only the temporary name was written to; it goes.
        if (broken.underTemporaryName) {
            entryCommand("DELE", "rm", PartName(broken.name));
        }
    } else {
        std::error_code error;
        std::filesystem::remove(JoinPath(localDir_, PartName(broken.name)), error);
    }
}

long long FtpEngine::ftpeGetInteger(int which) const {
    curl_off_t bytes = 0;
    if (handles_) {
        curl_easy_getinfo(handles_->easy,
                          which == 12 ? CURLINFO_SIZE_UPLOAD_T : CURLINFO_SIZE_DOWNLOAD_T, &bytes);
    }
    return static_cast<long long>(bytes);
}

int FtpEngine::command(const std::string& text) {
    prepare(folderUrl(serverDir_));
    handles_->quote = curl_slist_append(nullptr, text.c_str());
    curl_easy_setopt(handles_->easy, CURLOPT_QUOTE, handles_->quote);
    curl_easy_setopt(handles_->easy, CURLOPT_NOBODY, 1L);
    return perform();
}

std::string FtpEngine::quotedServerPath(const std::string& name) const {
    std::string path =
        serverDir_.empty() || serverDir_.back() != '/' ? serverDir_ + "/" : serverDir_;
    path += name;
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

int FtpEngine::entryCommand(const char* ftpVerb, const char* sftpVerb, const std::string& name) {
    return command(secureShell_ ? std::string(sftpVerb) + " " + quotedServerPath(name)
                                : std::string(ftpVerb) + " " + name);
}

int FtpEngine::ftpeMakeServerDir(const std::string& name) {
    return entryCommand("MKD", "mkdir", name);
}

int FtpEngine::ftpeDelFile(const std::string& name) {
    return entryCommand("DELE", "rm", name);
}

int FtpEngine::ftpeDelServerDir(const std::string& name) {
    return entryCommand("RMD", "rmdir", name);
}

long long FtpEngine::ftpeFileLength(const std::string& name) {
    if (secureShell_) {
        // SFTP tells sizes in the listing only: the current folder's, as last read.
        for (const FtpEntry& entry : entries_) {
            if (entry.name == name && entry.size) {
                return *entry.size;
            }
        }
        return -1;
    }
    prepare(fileUrl(name));
    curl_easy_setopt(handles_->easy, CURLOPT_NOBODY, 1L);
    const int result = perform();
    if (result < 0) {
        return result;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(handles_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return static_cast<long long>(length);
}

void FtpEngine::ftpeClose() {
    ftpeAbort();
    file_.reset();
}

void FtpEngine::ftpeRelease() {
    handles_.reset();
    if (log_.is_open()) {
        log_.close();
    }
}
