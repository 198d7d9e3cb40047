#include "publish/site_upload.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "common/address_login.h"
#include "common/markup_escaping.h"
#include "common/text_file.h"
#include "designer/pages/published_page_writer.h"
#include "hosting/http_client.h"
#include "publish/batch_publish.h"
#include "publish/upload_target.h"
#include "store/hosting_folder_store.h"
#include "support/camera_photo.h"
#include "support/designer_fixture.h"
#include "support/server_process.h"
#include "support/ssh_server.h"
#include "transfer/s3_bucket.h"

namespace {

constexpr const char* kStandIn = QUILLORA_TEST_DATA "/hosting/standin.py";
constexpr const char* kFtpServer = QUILLORA_TEST_DATA "/transfer/ftpserver.py";

// A site of three pages that share a picture, stored and written as the designer does.
class SiteUploadTest : public DesignerFixture {
  protected:
    SiteUploadTest() {
        std::filesystem::create_directories(working / "pics");
        WriteFile(working / "pics/sun.jpg", "the sun's bytes");
        selectFolder(siteFolder());
        for (const char* name : {"a.html", "b.html", "c.html"}) {
            workspace().pages.clear();
            workspace().pages.select(workspace().pages.add(name));
            page().directory = siteFolder();
            page().fileName = name;
            page().pageTitle = name;
            page().texts = {"pagetextitem1~<P>" + std::string(name) + "</P>"};
            page().pictures = {"pageimageitem3~" + working / "pics/sun.jpg"};
            page().links = {""};
            handOver(
                "<div id='pagetextitem1~' style='left:5px'>|<div id='dpageimageitem3~' "
                "style='top:1px'>^10^20");
            EXPECT_TRUE(session.publisher().writePublishedPage());
        }
    }
    int run(std::vector<std::string> arguments) {
        err.str("");
        std::ostringstream out;
        arguments.push_back(siteFolder());
        return RunBatchPublish(arguments, working.path(), out, err);
    }
    // Records a hosting folder as the window's registration does.
    void registerWith(const ServerProcess& server, const std::string& scheme = "http",
                      const std::string& authority = std::string()) {
        const std::string base = Base(server, scheme);
        const std::string reply =
            HttpGet(base + "quillservlet?REGISTERFOLDER|Site|77", kDefaultHttpTimeout, authority);
        HostingFolder folder;
        folder.folderName = "Site";
        folder.password = "77";
        folder.folderId = reply.substr(0, reply.find('|'));
        folder.scriptAddress = base + "scripts/";
        SaveNewHostingFolder(db, folder);
    }
    static std::string Base(const ServerProcess& server, const std::string& scheme = "http") {
        return scheme + "://127.0.0.1:" + std::to_string(server.port()) + "/";
    }

    std::ostringstream err;
};

}  // namespace

TEST_F(SiteUploadTest, ASiteGoesToTheHostingFolderWithEachPictureOnce) {
    ServerProcess server(kStandIn, {});
    registerWith(server);
    EXPECT_EQ(run({"--upload", "hosting", "--hosting-base", Base(server)}), 0) << err.str();
    for (const char* name : {"a.html", "b.html", "c.html"}) {
        EXPECT_NE(HttpGet(Base(server) + "Site/" + name).find(std::string("<P>") + name),
                  std::string::npos)
            << name;
    }
    const std::string log = HttpGet(Base(server) + "_log");
    const std::size_t picture = log.find("SpecialFile:sun.jpg");
    EXPECT_NE(picture, std::string::npos) << log;
    EXPECT_EQ(log.find("SpecialFile:sun.jpg", picture + 1), std::string::npos) << log;
    EXPECT_EQ(HttpGet(Base(server) + "scripts/getimage.php?folderid=1000&filename=sun.jpg"),
              "the sun's bytes");
    EXPECT_NE(err.str().find("4 files sent, 2 skipped, 0 failed"), std::string::npos) << err.str();
}

TEST_F(SiteUploadTest, AHostingServiceBehindHttpsTakesTheSiteWithItsCaNamed) {
    TempFolder certificates;
    ServerProcess server(kStandIn, {"--tls", certificates.path()});
    const std::string authority = certificates / "server.pem";
    registerWith(server, "https", authority);
    EXPECT_EQ(run({"--upload", "hosting", "--hosting-base", Base(server, "https")}), 2);
    EXPECT_EQ(run({"--upload", "hosting", "--hosting-base", Base(server, "https"), "--hosting-ca",
                   authority}),
              0)
        << err.str();
    EXPECT_NE(HttpGet(Base(server, "https") + "Site/a.html", kDefaultHttpTimeout, authority)
                  .find("<P>a.html"),
              std::string::npos);
}

TEST_F(SiteUploadTest, HostingFailuresEndWithTheReason) {
    EXPECT_EQ(run({"--upload", "hosting"}), 2);
    EXPECT_NE(err.str().find("no hosting folder is recorded"), std::string::npos);
    const struct {
        const char* mode;
        int status;
        const char* reason;
    } cases[] = {{"full", 1, "Maximum storage for folder exceeded."},
                 {"refuse", 1, "could not be uploaded: the server answered 500."},
                 {"unconfirmed", 1, "was sent, but the hosting folder does not hold it."}};
    for (const auto& failing : cases) {
        ServerProcess server(kStandIn, {"--mode", failing.mode});
        db.runStatement("DELETE FROM lastsession");
        registerWith(server);
        EXPECT_EQ(run({"--upload", "hosting", "--hosting-base", Base(server)}), failing.status)
            << failing.mode;
        EXPECT_NE(err.str().find(failing.reason), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find("files sent, 0 skipped, 0 failed"), std::string::npos);
    }
    // Whatever a service that took the files answers to the posts.
    for (const char* mode : {"shouting", "silent"}) {
        ServerProcess server(kStandIn, {"--mode", mode});
        db.runStatement("DELETE FROM lastsession");
        registerWith(server);
        EXPECT_EQ(run({"--upload", "hosting", "--hosting-base", Base(server)}), 0)
            << mode << err.str();
    }
    EXPECT_EQ(run({"--upload", "hosting", "--hosting-base", "http://127.0.0.1:1/"}), 2);
    EXPECT_NE(err.str().find("cannot be reached"), std::string::npos) << err.str();
}

TEST_F(SiteUploadTest, AnFtpFolderGetsOnlyWhatItLacks) {
    TempFolder home;
    std::filesystem::create_directories(home / "site");
    ServerProcess server(kFtpServer, {"--home", home.path()});
    const std::string target = "ftp://quill@127.0.0.1:" + std::to_string(server.port()) + "/site";
    setenv("QUILLORA_FTP_PASSWORD", "secret", 1);
    EXPECT_EQ(run({"--upload", target, "--dry-run"}), 0);
    EXPECT_NE(err.str().find("4 files to send"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(home / "site/a.html"));

    EXPECT_EQ(run({"--upload", target}), 0) << err.str();
    for (const char* name : {"a.html", "b.html", "c.html", "sun.jpg"}) {
        EXPECT_EQ(ReadFile(home / ("site/" + std::string(name))),
                  ReadFile(siteFolder() + "/" + name))
            << name;
    }
    EXPECT_EQ(run({"--upload", target}), 0);
    EXPECT_NE(err.str().find("nothing to send"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("0 files sent, 4 skipped"), std::string::npos) << err.str();
    // A picture changed without changing its size goes; so does a page someone else changed
    // on the server; forced, everything goes.
    WriteFile(working / "pics/sun.jpg", "the sun's BYTES");
    EXPECT_EQ(run({"--upload", target}), 0);
    EXPECT_NE(err.str().find("1 files sent, 3 skipped"), std::string::npos) << err.str();
    EXPECT_EQ(ReadFile(home / "site/sun.jpg"), "the sun's BYTES");
    WriteFile(home / "site/b.html", "changed on the server");
    EXPECT_EQ(run({"--upload", target}), 0);
    EXPECT_NE(err.str().find("sent b.html"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("1 files sent, 3 skipped"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--upload", target, "--force"}), 0);
    EXPECT_NE(err.str().find("4 files sent, 0 skipped"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--upload", target, "--require-tls"}), 2);
    EXPECT_NE(err.str().find("--require-tls refuses it"), std::string::npos) << err.str();

    setenv("QUILLORA_FTP_PASSWORD", "wrong", 1);
    EXPECT_EQ(run({"--upload", target}), 2);
    EXPECT_NE(err.str().find("cannot log in"), std::string::npos) << err.str();
    unsetenv("QUILLORA_FTP_PASSWORD");
    EXPECT_EQ(run({"--upload", "ftp://quill@127.0.0.1:1/site"}), 2);
    EXPECT_NE(err.str().find("no password"), std::string::npos) << err.str();
    // The login the uploader remembered serves as well; a closed port cannot be reached.
    db.runStatement(
        "UPDATE ftplogin SET SERVERNAME = '127.0.0.1:1', USERNAME = 'quill', "
        "PASSWORD = 'secret'");
    EXPECT_EQ(run({"--upload", "ftp://quill@127.0.0.1:1/site"}), 2);
    EXPECT_NE(err.str().find("cannot log in to 127.0.0.1:1"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--upload", "ftp://nobody/x"}), 2);
}

TEST_F(SiteUploadTest, ADeletedOrRenamedPageLeavesEachServerAtItsNextUploadAfterSayingSo) {
    TempFolder home;
    std::filesystem::create_directories(home / "site");
    ServerProcess ftp(kFtpServer, {"--home", home.path()});
    const std::string target =
        "ftp://quill:secret@127.0.0.1:" + std::to_string(ftp.port()) + "/site";
    ServerProcess hosting(kStandIn, {});
    registerWith(hosting);
    const std::vector<std::string> toHosting = {"--upload", "hosting", "--hosting-base",
                                                Base(hosting)};
    ASSERT_EQ(run({"--upload", target}), 0) << err.str();
    ASSERT_EQ(run(toHosting), 0) << err.str();
    ASSERT_NE(HttpGet(Base(hosting) + "Site/b.html").find("<P>b.html"), std::string::npos);

    ASSERT_TRUE(session.store().deletePage(siteFolder(), "b.html"));
    std::filesystem::remove(siteFolder() + "/b.html");
    const std::string notice =
        "b.html is no longer a page of the site (deleted or renamed), so it is removed from the "
        "server.";
    EXPECT_EQ(run({"--upload", target, "--dry-run"}), 0);
    EXPECT_NE(err.str().find("would remove: " + notice), std::string::npos) << err.str();
    EXPECT_TRUE(std::filesystem::exists(home / "site/b.html"));
    for (const auto& upload : {std::vector<std::string>{"--upload", target}, toHosting}) {
        EXPECT_EQ(run(upload), 0) << err.str();
        EXPECT_NE(err.str().find(notice), std::string::npos) << err.str();
        // Once removed, a target is not asked again.
        EXPECT_EQ(run(upload), 0) << err.str();
        EXPECT_EQ(err.str().find(notice), std::string::npos) << err.str();
    }
    EXPECT_FALSE(std::filesystem::exists(home / "site/b.html"));
    EXPECT_TRUE(std::filesystem::exists(home / "site/a.html"));
    EXPECT_EQ(HttpGet(Base(hosting) + "Site/b.html"), "not found");

    // A renamed page leaves under its old name as a deleted one does.
    ASSERT_TRUE(session.store().renamePage(siteFolder(), "a.html", "moved.html"));
    std::filesystem::rename(siteFolder() + "/a.html", siteFolder() + "/moved.html");
    EXPECT_EQ(run({"--upload", target}), 0) << err.str();
    EXPECT_NE(err.str().find("a.html is no longer a page of the site"), std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(home / "site/a.html"));
    EXPECT_TRUE(std::filesystem::exists(home / "site/moved.html"));

    // A page someone changed on the server since it was sent stays theirs, and is not asked
    // about again.
    ASSERT_TRUE(WriteTextFile(home / "site/moved.html", "<p>theirs</p>"));
    ASSERT_TRUE(session.store().deletePage(siteFolder(), "moved.html"));
    std::filesystem::remove(siteFolder() + "/moved.html");
    EXPECT_EQ(run({"--upload", target}), 0) << err.str();
    EXPECT_NE(err.str().find("moved.html on the server is not what this program sent there"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(ReadTextFile(home / "site/moved.html"), "<p>theirs</p>");
    EXPECT_EQ(run({"--upload", target}), 0) << err.str();
    EXPECT_EQ(err.str().find("moved.html"), std::string::npos) << err.str();
}

// A server that confirms uploads it threw away, or renames it never made, is caught by its own
// listing: the files are named as failed, nothing is recorded as sent, and the next run tries
// again.
TEST_F(SiteUploadTest, AServerThatLiesAboutAnUploadIsCaught) {
    for (const char* mode : {"liar", "fakerename"}) {
        TempFolder home;
        std::filesystem::create_directories(home / "site");
        ServerProcess server(kFtpServer, {"--home", home.path(), "--mode", mode});
        const std::string target =
            "ftp://quill:secret@127.0.0.1:" + std::to_string(server.port()) + "/site";
        EXPECT_EQ(run({"--upload", target}), 1) << mode;
        EXPECT_NE(err.str().find("0 files sent, 0 skipped, 4 failed"), std::string::npos)
            << mode << err.str();
        EXPECT_NE(err.str().find("failed a.html: the server said it was stored, but the server "
                                 "holds no such file"),
                  std::string::npos)
            << mode << err.str();
        EXPECT_EQ(run({"--upload", target}), 1) << mode;
        EXPECT_NE(err.str().find("4 failed"), std::string::npos) << mode << err.str();
    }
}

TEST_F(SiteUploadTest, ACertificateIsTrustedByItsPrintedFingerprintAndPlainFtpIsSaidAloud) {
    TempFolder home;
    TempFolder certificates;
    std::filesystem::create_directories(home / "site");
    ServerProcess server(kFtpServer, {"--home", home.path(), "--tls", certificates.path()});
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    // The password in the address, the user an e-mail address: split at the last "@".
    const std::string target = "ftp://me%40example.org:secret@" + address + "/site";
    EXPECT_EQ(run({"--upload", target}), 2);
    const std::size_t printed = err.str().find("--trust-certificate SHA256:");
    ASSERT_NE(printed, std::string::npos) << err.str();
    const std::string fingerprint = err.str().substr(printed + 20, 7 + 32 * 3 - 1);
    EXPECT_EQ(run({"--upload", target, "--trust-certificate", "SHA256:00"}), 2);
    // The right fingerprint: trusted and pinned where the uploader keeps it; the login fails
    // only for the user name, which the server read whole.
    EXPECT_EQ(run({"--upload", target, "--trust-certificate", fingerprint}), 2);
    EXPECT_NE(err.str().find("trusting the certificate"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("cannot log in to " + address + " as me@example.org"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(db.runScalar("select count(*) from ftptrust where PIN like 'sha256//%'"), 1);
    const std::string log = ReadFile(working / "conftp.log");
    EXPECT_NE(log.find("USER me@example.org"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;

    // A server without TLS is used with a warning line.
    TempFolder plainHome;
    std::filesystem::create_directories(plainHome / "site");
    ServerProcess plain(kFtpServer, {"--home", plainHome.path()});
    EXPECT_EQ(
        run({"--upload", "ftp://quill:secret@127.0.0.1:" + std::to_string(plain.port()) + "/site"}),
        0)
        << err.str();
    EXPECT_NE(err.str().find("warning: 127.0.0.1:" + std::to_string(plain.port()) +
                             " offers no TLS: the password and the files travel unencrypted"),
              std::string::npos)
        << err.str();
}

// A server that encrypts the login but refuses PROT P: the files go in clear only after a
// warning, and --require-tls refuses it.
TEST_F(SiteUploadTest, FilesInClearAreSaidAloudAndRefusedWhenTlsIsRequired) {
    TempFolder home;
    TempFolder certificates;
    std::filesystem::create_directories(home / "site");
    ServerProcess server(
        QUILLORA_TEST_DATA "/transfer/tlsftpserver.py",
        {"--home", home.path(), "--tls", certificates.path(), "--mode", "refuseprot"});
    const std::string target =
        "ftp://quill:secret@127.0.0.1:" + std::to_string(server.port()) + "/site";
    EXPECT_EQ(run({"--upload", target}), 2);
    const std::size_t printed = err.str().find("--trust-certificate SHA256:");
    ASSERT_NE(printed, std::string::npos) << err.str();
    const std::string fingerprint = err.str().substr(printed + 20, 7 + 32 * 3 - 1);
    EXPECT_EQ(run({"--upload", target, "--trust-certificate", fingerprint, "--require-tls"}), 2);
    EXPECT_FALSE(std::filesystem::exists(home / "site/a.html"));
    EXPECT_EQ(run({"--upload", target, "--trust-certificate", fingerprint}), 0) << err.str();
    EXPECT_NE(err.str().find("refuses to encrypt files (PROT P): the files travel unencrypted"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(ReadFile(home / "site/a.html"), ReadFile(siteFolder() + "/a.html"));
}

TEST_F(SiteUploadTest, AnSftpFolderGetsOnlyWhatItLacksWithPasswordOrKey) {
    TempFolder home;
    ScopedHome scopedHome(home.path());
    SshServer server;
    const std::string site = server.ownedFolder("site");
    const std::string target =
        "sftp://" + std::string(SshServer::kUser) + "@" + server.address() + site;
    setenv("QUILLORA_FTP_PASSWORD", SshServer::kPassword, 1);
    // Nobody is there to ask about an unknown host: refused, with its fingerprint.
    EXPECT_EQ(run({"--upload", target}), 2);
    EXPECT_NE(err.str().find("host key SHA256:"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(site + "/a.html"));
    // The printed fingerprint trusts that key, and known_hosts takes it.
    const std::size_t printed = err.str().find("--trust-host-key SHA256:");
    ASSERT_NE(printed, std::string::npos) << err.str();
    const std::string fingerprint = err.str().substr(printed + 17, 50);
    EXPECT_EQ(run({"--upload", target, "--trust-host-key", "SHA256:wrong"}), 2);
    EXPECT_NE(err.str().find("not the one --trust-host-key names (SHA256:wrong)"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(run({"--upload", target, "--dry-run", "--trust-host-key", fingerprint}), 0)
        << err.str();
    EXPECT_NE(err.str().find("4 files to send"), std::string::npos) << err.str();
    EXPECT_NE(ReadFile(home / ".ssh/known_hosts").find(server.knownHostsLine()), std::string::npos);

    std::filesystem::create_directories(home / ".ssh");
    WriteFile(home / ".ssh/known_hosts", server.knownHostsLine() + "\n");
    EXPECT_EQ(run({"--upload", target}), 0) << err.str();
    EXPECT_NE(err.str().find("4 files sent, 0 skipped"), std::string::npos) << err.str();
    for (const char* name : {"a.html", "b.html", "c.html", "sun.jpg"}) {
        EXPECT_EQ(ReadFile(site + "/" + name), ReadFile(siteFolder() + "/" + name)) << name;
    }
    // The key logs in without a password; the second run sends nothing, a same-size change
    // goes.
    unsetenv("QUILLORA_FTP_PASSWORD");
    server.authorize(SshServer::MakeUserKey(home.path()));
    EXPECT_EQ(run({"--upload", target}), 0) << err.str();
    EXPECT_NE(err.str().find("0 files sent, 4 skipped"), std::string::npos) << err.str();
    WriteFile(working / "pics/sun.jpg", "the sun's BYTES");
    EXPECT_EQ(run({"--upload", target}), 0);
    EXPECT_NE(err.str().find("1 files sent, 3 skipped"), std::string::npos) << err.str();
    EXPECT_EQ(ReadFile(site + "/sun.jpg"), "the sun's BYTES");

    // A changed host key is refused with the warning.
    WriteFile(home / ".ssh/known_hosts", server.otherKeyLine() + "\n");
    EXPECT_EQ(run({"--upload", target, "--force"}), 2);
    EXPECT_NE(err.str().find("WARNING: the server's host key has changed"), std::string::npos)
        << err.str();
}

// A page of prepared pictures whose name holds a blank, in a site with an address: every way
// out leaves each file the page refers to, the site map and the robots file where the pages go.
TEST_F(SiteUploadTest, EveryFileThePagesNeedGoesByEveryWay) {
    ASSERT_TRUE(SaveCameraPhoto(working / "pics/summer fete.jpg", 600, 400));
    SiteOptions options;
    options.webPictures = true;
    options.siteAddress = "https://example.org/";
    options.siteFonts = true;
    ASSERT_TRUE(session.store().siteOptions().save(siteFolder(), options));
    page().pictures = {"pageimageitem3~" + working / "pics/summer fete.jpg"};
    page().texts = {"pagetextitem1~<font face='Arial'>A summer fete</font>"};
    page().richTexts = {"{\\rtf1 x}"};
    handOver(
        "<div id='dpageimageitem3~' style='top:1px'>^300^200|<div id='pagetextitem1~' "
        "style='left:5px'>");
    ASSERT_TRUE(session.publisher().writePublishedPage());
    std::vector<std::string> needed{"sitemap.xml", "robots.txt"};
    for (const auto& entry : std::filesystem::directory_iterator(siteFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("summer fete-", 0) == 0 || name.rfind("arial-400-", 0) == 0) {
            needed.push_back(name);
        }
    }
    ASSERT_GE(needed.size(), 6u);

    TempFolder home;
    std::filesystem::create_directories(home / "site");
    ServerProcess ftp(kFtpServer, {"--home", home.path()});
    EXPECT_EQ(
        run({"--upload", "ftp://quill:secret@127.0.0.1:" + std::to_string(ftp.port()) + "/site"}),
        0)
        << err.str();
    for (const std::string& name : needed) {
        EXPECT_EQ(ReadFile(home / ("site/" + name)), ReadFile(siteFolder() + "/" + name)) << name;
    }

    ServerProcess hosting(kStandIn, {});
    registerWith(hosting);
    EXPECT_EQ(run({"--upload", "hosting", "--hosting-base", Base(hosting)}), 0) << err.str();
    const std::string log = HttpGet(Base(hosting) + "_log");
    const std::string shown = HttpGet(Base(hosting) + "Site/c.html");
    // The hosting service keeps pages and pictures only: the fonts are inside the page.
    EXPECT_NE(shown.find("src:url('data:font/woff2;base64,"), std::string::npos);
    for (const std::string& name : needed) {
        if (name.find(".webp") != std::string::npos) {
            EXPECT_NE(log.find("SpecialFile:" + name), std::string::npos) << name << log;
            EXPECT_NE(shown.find("filename=" + PercentEncoded(name)), std::string::npos) << shown;
            EXPECT_EQ(shown.find("'" + PercentEncoded(name)), std::string::npos) << shown;
        }
    }
}

// Ctrl+C or SIGTERM in the middle of an upload: the file under way is taken back from the
// server, what went and what did not is listed, and the status says it stopped. The password
// written into the address is not among the arguments others can read.
TEST_F(SiteUploadTest, AStoppedUploadTakesItsFileBackAndHidesThePassword) {
    // Larger than what the sockets hold, so that it is still going when the signal comes.
    WriteFile(working / "pics/sun.jpg", std::string(24 * 1024 * 1024, 's'));
    TempFolder home;
    std::filesystem::create_directories(home / "site");
    ServerProcess server(kFtpServer, {"--home", home.path(), "--mode", "slow"});
    const std::string target =
        "ftp://quill:secret@127.0.0.1:" + std::to_string(server.port()) + "/site";
    const std::string errors = working / "errors.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const std::vector<std::string> arguments{
        QUILLORA_PUBLISH_TOOL, "--workdir", working.path(), "--upload", target, siteFolder()};
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(home / "site/.sun.jpg.part") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string shown = ReadFile("/proc/" + std::to_string(child) + "/cmdline");
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
    EXPECT_NE(shown.find("quill:******@127.0.0.1"), std::string::npos) << shown;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << ReadFile(errors);
    const std::string told = ReadFile(errors);
    EXPECT_NE(told.find("sent c.html"), std::string::npos) << told;
    EXPECT_NE(told.find("failed sun.jpg: stopped while it went; nothing of it stays on the server"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("not sent: sun.jpg"), std::string::npos) << told;
    EXPECT_FALSE(std::filesystem::exists(home / "site/.sun.jpg.part"));
    EXPECT_FALSE(std::filesystem::exists(home / "site/sun.jpg"));
}

TEST(UploadTargets, APasswordInTheAddressIsFoundToBeWiped) {
    const struct {
        const char* address;
        const char* password;
    } addresses[] = {
        {"ftp://me:pw@host/x", "pw"},
        {"sftp://a%40b.org:p@ss@host:22/site", "p@ss"},
        {"ftp://me@host/x", nullptr},
        {"ftp://me:@host/x", nullptr},
        {"ftp://host/a:b@c", nullptr},
        {"hosting", nullptr},
        {"git+https://me:ghp_token@github.example/me/site.git", "ghp_token"},
    };
    for (const auto& test : addresses) {
        const std::string text = test.address;
        const auto found = PasswordInAddress(text);
        ASSERT_EQ(found.has_value(), test.password != nullptr) << text;
        if (found) {
            EXPECT_EQ(text.substr(found->first, found->second), test.password) << text;
        }
        // Messages name the address without its login.
        const std::string said = WithoutLogin("cannot reach " + text + " as " + text, text);
        EXPECT_EQ(said.find(test.password != nullptr ? test.password : "\x01"), std::string::npos)
            << said;
    }
}

TEST(UploadTargets, ABucketIsAddressedWhereItsCertificateHoldsIt) {
    const struct {
        S3Target target;
        const char* address;
    } cases[] = {
        {{"site", "", "", "eu-west-1", ""}, "https://site.s3.eu-west-1.amazonaws.com/a%20b.html"},
        {{"www.example.org", "", "", "eu-west-1", ""},
         "https://s3.eu-west-1.amazonaws.com/www.example.org/a%20b.html"},
        {{"site", "", "http://127.0.0.1:9000/", "us-east-1", ""},
         "http://127.0.0.1:9000/site/a%20b.html"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(S3ObjectAddress(test.target, "a b.html"), test.address);
    }
}
