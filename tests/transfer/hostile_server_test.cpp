// Servers that would take a password, write outside the chosen folder or leave half a site:
// real pyftpdlib servers on loopback, misbehaving on purpose, each recording what reached it.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/db/sqlite_database.h"
#include "store/page_store_schema.h"
#include "store/server_trust_store.h"
#include "support/fake_ports.h"
#include "support/plain_ftp.h"
#include "support/server_process.h"
#include "support/temp_folder.h"
#include "transfer/ftp_engine.h"
#include "transfer/ftp_session.h"
#include "transfer/server_names.h"
#include "transfer/transfer_errors.h"
#include "transfer/transfer_log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kServer = QUILLORA_TEST_DATA "/transfer/ftpserver.py";

// A session with one misbehaving server whose received commands are in serverLog().
struct Stand {
    Stand(const std::string& mode, bool tls, const std::string& certificates = std::string())
        : server(kServer, Arguments(mode, tls, certificates)) {
        SqliteDatabase db;
        db.open(working / "quilldata.db");
        CreatePageStore(db);
        fs::create_directories(local / "inside");
        session.setStallLimit(2);
    }
    std::vector<std::string> Arguments(const std::string& mode, bool tls,
                                       const std::string& certificates) {
        std::vector<std::string> words = {"--home", home.path(), "--mode",
                                          mode,     "--log",     logFolder / "commands.log"};
        if (tls) {
            words.insert(words.end(),
                         {"--tls", certificates.empty() ? tlsFolder.path() : certificates});
        }
        return words;
    }
    void logIn() {
        FtpPanes& panes = session.panes();
        panes.server = "127.0.0.1:" + std::to_string(server.port());
        panes.user = "quill";
        panes.password = "secret";
        session.connect();
    }
    std::string serverLog() const { return ReadFile(logFolder / "commands.log"); }
    std::string shown() const {
        std::string all;
        for (const ShownMessage& message : prompts.shown) {
            all += message.caption + ": " + message.text + "\n";
        }
        return all;
    }
    void select(bool serverSide, const std::string& entry) {
        FtpPanes& panes = session.panes();
        const auto& entries = serverSide ? panes.serverEntries : panes.localEntries;
        auto& selection = serverSide ? panes.serverSelection : panes.localSelection;
        const auto at = std::find(entries.begin(), entries.end(), entry);
        ASSERT_NE(at, entries.end()) << entry;
        selection = {static_cast<std::size_t>(at - entries.begin())};
    }

    TempFolder working;
    TempFolder home;
    TempFolder local;
    TempFolder logFolder;
    TempFolder tlsFolder;
    ServerProcess server;
    FakePrompts prompts;
    FtpSession session{working.path(), local / "inside", prompts};
};

}  // namespace

TEST(HostileServers, NoPasswordGoesBeforeTheUserTrustsTheServer) {
    {
        // A certificate that does not verify: No sends nothing of the login; Yes pins it in
        // the store, and a changed key is asked about before the login too.
        Stand stand("normal", true);
        stand.prompts.answers = {MessageAnswer::No};
        stand.logIn();
        EXPECT_FALSE(stand.session.panes().connected);
        EXPECT_NE(stand.shown().find("Nothing of your login has been sent yet"), std::string::npos);
        EXPECT_EQ(stand.serverLog().find("USER"), std::string::npos) << stand.serverLog();
        EXPECT_EQ(stand.serverLog().find("PASS"), std::string::npos);
        stand.prompts.answers = {MessageAnswer::Yes};
        stand.logIn();
        ASSERT_TRUE(stand.session.panes().connected) << stand.shown();
        SqliteDatabase db;
        db.open(stand.working / "quilldata.db");
        const ServerTrust trust =
            LoadServerTrust(db, "127.0.0.1:" + std::to_string(stand.server.port()));
        EXPECT_EQ(trust.pin.rfind("sha256//", 0), 0u);
        EXPECT_TRUE(trust.speaksTls);
    }
    {
        // No TLS at all: the user is told before the password goes, and No sends no USER.
        Stand stand("normal", false);
        stand.prompts.answers = {MessageAnswer::No};
        stand.logIn();
        EXPECT_FALSE(stand.session.panes().connected);
        EXPECT_NE(stand.shown().find("would travel unencrypted"), std::string::npos)
            << stand.shown();
        EXPECT_EQ(stand.serverLog().find("USER"), std::string::npos) << stand.serverLog();
        // Yes goes on, and is remembered: the next login asks nothing.
        stand.prompts.answers = {MessageAnswer::Yes};
        stand.logIn();
        EXPECT_TRUE(stand.session.panes().connected);
        stand.session.disconnect();
        stand.prompts.shown.clear();
        stand.logIn();
        EXPECT_TRUE(stand.session.panes().connected);
        EXPECT_TRUE(stand.prompts.shown.empty()) << stand.shown();
    }
}

TEST(HostileServers, AServerThatSpokeTlsIsNeverUsedInClear) {
    Stand stand("tlsonce", true);
    stand.prompts.answers = {MessageAnswer::Yes};
    stand.logIn();
    ASSERT_TRUE(stand.session.panes().connected) << stand.shown();
    // The session's own later connections (the listing's, on a fresh one) demand TLS as well:
    // the refused AUTH ends them before USER.
    const std::string first = stand.serverLog();
    EXPECT_EQ(first.find("USER"), first.rfind("USER")) << first;
    // The next login demands TLS of it, and sends nothing of the login when it is refused.
    stand.session.disconnect();
    stand.prompts.shown.clear();
    const std::size_t before = stand.serverLog().size();
    stand.logIn();
    EXPECT_FALSE(stand.session.panes().connected);
    EXPECT_NE(stand.shown().find("refuses to now"), std::string::npos) << stand.shown();
    const std::string later = stand.serverLog().substr(before);
    EXPECT_EQ(later.find("USER"), std::string::npos) << later;
    EXPECT_NE(later.find("AUTH"), std::string::npos) << later;
}

TEST(HostileServers, ListedNamesNeverLeaveTheChosenFolderNorBecomeCommands) {
    Stand stand("hostile", false);
    AcceptPlainFtp(stand.working.path(), stand.server.port());
    stand.logIn();
    ASSERT_TRUE(stand.session.panes().connected) << stand.shown();
    EXPECT_EQ(stand.session.panes().serverEntries, std::vector<std::string>{"ok.txt"});
    // A name pushed into the pane anyway is refused before any file is made.
    for (const std::string name : {"/../../pwned_home.txt", "../up.txt", "a\\b.txt"}) {
        stand.session.panes().serverEntries.push_back(name);
        stand.select(true, name);
        stand.session.downloadFiles();
    }
    stand.select(true, "ok.txt");
    stand.session.downloadFiles();
    EXPECT_EQ(ReadFile(stand.local / "inside/ok.txt"), "owned");
    std::vector<std::string> made;
    for (const auto& entry : fs::recursive_directory_iterator(stand.local.path())) {
        made.push_back(fs::relative(entry.path(), stand.local.path()).string());
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"inside", "inside/ok.txt"}));
    EXPECT_NE(stand.shown().find("a path instead of a name"), std::string::npos) << stand.shown();

    // A typed folder name with a line break would be a second command: it is refused.
    Stand plain("normal", false);
    AcceptPlainFtp(plain.working.path(), plain.server.port());
    WriteFile(plain.home / "index.html", "live");
    plain.logIn();
    plain.prompts.newFolderNames = {std::string("new\r\nDELE index.html")};
    plain.session.makeServerFolder();
    EXPECT_EQ(ReadFile(plain.home / "index.html"), "live");
    EXPECT_EQ(plain.serverLog().find("DELE"), std::string::npos);
}

TEST(HostileServers, BrokenUploadsLeaveNoPartFileAndGiveUpByOneRule) {
    struct Case {
        const char* mode;
        std::size_t bytes;
        int cancelAtStep;
        const char* shown;
    };
    // A dropped connection, a server that stops reading a large file, one that never confirms
    // a small one, and a Cancel; each into a subfolder, so a removal in the wrong folder shows.
    const Case cases[] = {
        {"dropupload", 400 * 1024, 0, "broke off"},
        {"stallupload", 8 * 1024 * 1024, 0, "Code: -28\nThe server stopped answering"},
        {"noreply", 2 * 1024, 0, "Code: -28\nThe server stopped answering"},
        {"slow", 2 * 1024 * 1024, 10, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mode);
        Stand stand(test.mode, false);
        AcceptPlainFtp(stand.working.path(), stand.server.port());
        fs::create_directories(stand.home / "sub");
        WriteFile(stand.home / "sub/live.html", "the live page");
        WriteFile(stand.local / "inside/live.html", std::string(test.bytes, 'n'));
        stand.logIn();
        stand.select(true, "sub  [FOLDER]");
        stand.session.panes().serverCaret = stand.session.panes().serverSelection[0];
        stand.session.openServerFolder();
        stand.session.fillLocalList();
        stand.select(false, "live.html");
        stand.prompts.cancelAtStep = test.cancelAtStep;
        const auto start = std::chrono::steady_clock::now();
        stand.session.uploadFiles();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
        EXPECT_EQ(ReadFile(stand.home / "sub/live.html"), "the live page");
        EXPECT_FALSE(fs::exists(stand.home / "sub/.live.html.part")) << stand.serverLog();
        EXPECT_NE(stand.shown().find(test.shown), std::string::npos) << stand.shown();
    }
}

TEST(HostileServers, EveryCodeComesWithItsMeaning) {
    for (const int code : {-56, -28, -18, -7, -9, -67, -78, -79, -90, -1001, -1002, -1003, -1004,
                           -1005, -42, -999}) {
        EXPECT_FALSE(FtpErrorMeaning(code).empty()) << code;
    }
    EXPECT_EQ(FtpErrorMeaning(-18), "The transfer ended before the whole file had come.");
}

TEST(ServerNames, OnlyPlainNamesCrossAndAddressesSplitAtTheLastAt) {
    const std::pair<const char*, bool> names[] = {
        {"index.html", true}, {".hidden", true}, {"/../../x", false}, {"..", false},
        {".", false},         {"", false},       {"a/b", false},      {"a\\b", false},
        {"a\nb", false},      {"a\rb", false},   {"..x", true},
    };
    for (const auto& [name, plain] : names) {
        EXPECT_EQ(LocalNameFor(name).has_value(), plain) << name;
    }
    EXPECT_FALSE(LocalNameFor(std::string("a\0b", 3)));
    TempFolder folder;
    fs::create_symlink("/tmp", folder / "link");
    EXPECT_FALSE(LocalPathInside(folder.path(), "link"));
    EXPECT_EQ(LocalPathInside(folder.path(), "page.html"),
              (fs::canonical(folder.path()) / "page.html").string());
    EXPECT_FALSE(IsSendableName("new\r\nDELE index.html"));

    const ServerAddress address = ParseServerAddress("ftp://me%40example.org:p@ss@ftp.host/www/");
    EXPECT_EQ(address.user, "me@example.org");
    EXPECT_EQ(address.password, "p@ss");
    EXPECT_EQ(address.host, "ftp.host");
    EXPECT_EQ(address.withoutLogin(), "ftp://ftp.host/www/");
    EXPECT_EQ(ParseServerAddress("me@example.org@ftp.host").user, "me@example.org");
    EXPECT_EQ(ParseServerAddress("me:pw@host:2121").withoutLogin(), "host:2121");
    EXPECT_EQ(TrustKey("FTP://Me:pw@Host.Example", false), "host.example:21");
    EXPECT_EQ(TrustKey("127.0.0.1:2121", false), "127.0.0.1:2121");

    // No password of an address reaches the log, with a scheme or without.
    const std::pair<const char*, const char*> lines[] = {
        {"--> Connecting to me:pw@host as me", "--> Connecting to me:****@host as me"},
        {"> ftp://me:pw@host/www", "> ftp://me:****@host/www"},
        {"me@example.org:pw@ftp.host", "me@example.org:****@ftp.host"},
        {"[::1]:21 and user@host", "[::1]:21 and user@host"},
    };
    for (const auto& [line, logged] : lines) {
        EXPECT_EQ(WithoutAddressPasswords(line), logged);
    }
}
