#include "publish/hosted_upload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <streambuf>
#include <thread>

#include "platform/password_vault.h"
#include "publish/batch_publish.h"
#include "store/page_store.h"
#include "support/designer_fixture.h"
#include "support/ssh_server.h"

namespace {

namespace fs = std::filesystem;

// The standard output of a command run by the shell.
std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        text += buffer;
    }
    return text;
}

// The test's own ~/.ssh, and no agent, given back however the test ends.
class HomeFor {
  public:
    explicit HomeFor(const std::string& home) {
        const char* kept = std::getenv("HOME");
        kept_ = kept != nullptr ? kept : "";
        setenv("HOME", home.c_str(), 1);
        unsetenv("SSH_AUTH_SOCK");
    }
    ~HomeFor() { setenv("HOME", kept_.c_str(), 1); }
    HomeFor(const HomeFor&) = delete;
    HomeFor& operator=(const HomeFor&) = delete;

  private:
    std::string kept_;
};

// Collects what is written and runs the action once a line starts with the trigger: a server
// that goes away in the middle of a publish.
class DropAt : public std::streambuf {
  public:
    DropAt(std::string trigger, std::function<void()> drop)
        : trigger_(std::move(trigger)), drop_(std::move(drop)) {}
    std::string text;

  protected:
    int overflow(int c) override {
        text += static_cast<char>(c);
        if (c == '\n' && drop_) {
            const std::size_t start = text.rfind('\n', text.size() - 2);
            const std::size_t line = start == std::string::npos ? 0 : start + 1;
            if (text.compare(line, trigger_.size(), trigger_) == 0) {
                drop_();
                drop_ = nullptr;
            }
        }
        return c;
    }

  private:
    std::string trigger_;
    std::function<void()> drop_;
};

// Three pages sharing a picture, stored and written as the designer does, and a bare
// repository on disk to publish them to.
class HostedUploadTest : public DesignerFixture {
  protected:
    HostedUploadTest() {
        fs::create_directories(working / "pics");
        WriteFile(working / "pics/sun.jpg", "the sun's bytes");
        selectFolder(siteFolder());
        for (const char* name : {"a.html", "b.html", "c.html"}) {
            save(name, std::string("<P>") + name + "</P>");
        }
        Output("git init -q --bare '" + remote() + "'");
    }
    void save(const std::string& name, const std::string& words) {
        workspace().pages.clear();
        workspace().pages.select(workspace().pages.add(name));
        page().directory = siteFolder();
        page().fileName = name;
        page().pageTitle = name;
        page().texts = {"pagetextitem1~" + words};
        page().pictures = {"pageimageitem3~" + working / "pics/sun.jpg"};
        page().links = {""};
        handOver(
            "<div id='pagetextitem1~' style='left:5px'>|<div id='dpageimageitem3~' "
            "style='top:1px'>^10^20");
        ASSERT_TRUE(session.publisher().writePublishedPage());
    }
    std::string remote() const { return working / "remote.git"; }
    int publish(std::vector<std::string> arguments = {}) {
        err.str("");
        std::ostringstream out;
        arguments.insert(arguments.begin(), {"--upload", "git+file://" + remote()});
        arguments.push_back(siteFolder());
        return RunBatchPublish(arguments, working.path(), out, err);
    }
    std::string git(const std::string& command) {
        return Output("git --git-dir='" + remote() + "' " + command + " 2>&1");
    }
    std::string files(const std::string& branch = "gh-pages") {
        return git("ls-tree --name-only " + branch);
    }

    std::ostringstream err;
};

}  // namespace

TEST_F(HostedUploadTest, EachPublishThatChangesSomethingIsOneCommitOnTopOfTheBranch) {
    // First publish: every page and the picture, one commit naming the pages.
    ASSERT_EQ(publish({"--dry-run"}), 0) << err.str();
    EXPECT_NE(err.str().find("would commit a.html"), std::string::npos) << err.str();
    EXPECT_NE(git("rev-parse gh-pages").find("unknown revision"), std::string::npos);
    ASSERT_EQ(publish(), 0) << err.str();
    EXPECT_EQ(files(), "a.html\nb.html\nc.html\nsun.jpg\n");
    EXPECT_EQ(git("log --format=%s gh-pages"), "Publish a.html, b.html, c.html\n");
    EXPECT_EQ(git("show gh-pages:sun.jpg"), "the sun's bytes");

    // One page named: the others stay on the branch.
    save("a.html", "<P>a again</P>");
    std::ostringstream named;
    ASSERT_EQ(RunBatchPublish({"--upload", "git+file://" + remote(), siteFolder(), "a.html"},
                              working.path(), named, err),
              0)
        << err.str();
    EXPECT_EQ(files(), "a.html\nb.html\nc.html\nsun.jpg\n");
    EXPECT_EQ(git("log -1 --format=%s gh-pages"), "Publish a.html\n");

    // Nothing changed: no commit.
    ASSERT_EQ(publish(), 0) << err.str();
    EXPECT_NE(err.str().find("nothing to publish"), std::string::npos) << err.str();
    EXPECT_EQ(git("rev-list --count gh-pages"), "2\n");

    // A commit made elsewhere (a CNAME) stays, and the next commit goes on top of it.
    const std::string clone = working / "clone";
    Output("git clone -q -b gh-pages '" + remote() + "' '" + clone + "' && cd '" + clone +
           "' && echo example.org > CNAME && git add CNAME && git -c user.name=Someone -c "
           "user.email=someone@example.org commit -q -m 'Add a domain' && git push -q 2>&1");
    save("b.html", "<P>b changed</P>");
    ASSERT_EQ(publish(), 0) << err.str();
    EXPECT_EQ(git("log --format=%s gh-pages"),
              "Publish b.html\nAdd a domain\nPublish a.html\nPublish a.html, b.html, c.html\n");
    EXPECT_NE(git("show gh-pages:b.html").find("b changed"), std::string::npos);

    // A page deleted from the site leaves the branch; the CNAME is not this program's.
    ASSERT_TRUE(session.store().deletePage(siteFolder(), "c.html"));
    fs::remove(siteFolder() + "/c.html");
    ASSERT_EQ(publish(), 0) << err.str();
    EXPECT_EQ(files(), "CNAME\na.html\nb.html\nsun.jpg\n");
    EXPECT_EQ(git("log -1 --format=%s gh-pages"), "Publish c.html\n");

    // Another branch by name.
    ASSERT_EQ(publish({"--branch", "pages"}), 0) << err.str();
    EXPECT_EQ(files("pages"), "a.html\nb.html\nsun.jpg\n");
}

// Over SSH to a loopback sshd whose test user's shell is git-shell: the host key is checked as
// SFTP checks it, the user's key logs in, and a push the server refuses changes nothing.
TEST_F(HostedUploadTest, OverSshTheHostKeyAndTheLoginAreCheckedAndARefusalChangesNothing) {
    SshServer server(SshServer::Offers::Git);
    TempFolder home;
    const HomeFor homeFor(home.path());
    const std::string repository = server.ownedFolder("site.git");
    Output("git init -q --bare '" + repository + "' && chown -R " + SshServer::kGitUser + " '" +
           repository + "'");
    const std::string url = "git+ssh://" + std::string(SshServer::kGitUser) +
                            "@127.0.0.1:" + std::to_string(server.port()) + repository;
    const auto run = [&](std::vector<std::string> arguments) {
        err.str("");
        std::ostringstream out;
        arguments.push_back(siteFolder());
        return RunBatchPublish(arguments, working.path(), out, err);
    };
    const std::string key = SshServer::MakeUserKey(home.path());

    // An unknown host is refused, with the fingerprint to trust.
    EXPECT_EQ(run({"--upload", url}), 2);
    EXPECT_NE(err.str().find("is not in known_hosts; its SHA-256 fingerprint is SHA256:"),
              std::string::npos)
        << err.str();
    // Known, but the key is not let in.
    WriteFile(home / ".ssh/known_hosts", server.knownHostsLine() + "\n");
    EXPECT_EQ(run({"--upload", url}), 2);
    EXPECT_NE(err.str().find("cannot log in"), std::string::npos) << err.str();
    server.authorize(key);
    ASSERT_EQ(run({"--upload", url}), 0) << err.str();
    const auto branch = [&](const std::string& command) {
        return Output("git --git-dir='" + repository + "' " + command + " 2>&1");
    };
    EXPECT_EQ(branch("ls-tree --name-only gh-pages"), "a.html\nb.html\nc.html\nsun.jpg\n");

    const std::string before = branch("rev-parse gh-pages");
    WriteFile(repository + "/hooks/pre-receive", "#!/bin/sh\necho 'no pushes today' >&2\nexit 1\n");
    fs::permissions(repository + "/hooks/pre-receive", fs::perms::all);
    save("a.html", "<P>a changed</P>");
    EXPECT_EQ(run({"--upload", url}), 2);
    EXPECT_NE(err.str().find("refused"), std::string::npos) << err.str();
    EXPECT_EQ(branch("rev-parse gh-pages"), before);

    // A server that is gone.
    EXPECT_EQ(run({"--upload", "git+ssh://nobody@127.0.0.1:1/x.git"}), 2);
    EXPECT_NE(err.str().find("failed"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--upload", "git+file://" + working / "nowhere.git"}), 2);
}

// Over HTTP to git-http-backend, which wants a token: the token comes from the environment or
// from the keyring, and without the right one nobody gets in.
TEST_F(HostedUploadTest, OverHttpTheTokenComesFromTheEnvironmentOrTheKeyring) {
    TempFolder served;
    // The server runs the backend as nobody, who must reach the repository.
    fs::permissions(served.path(), fs::perms::all);
    const std::string repository = served / "site.git";
    Output("git init -q --bare '" + repository + "' && git --git-dir='" + repository +
           "' config http.receivepack true && chmod -R a+rwX '" + repository + "'");
    ServerProcess server(QUILLORA_TEST_DATA "/gitserver/githttpserver.py",
                         {served.path(), "the-token"});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/git/site.git";
    struct Vault : PasswordVault {
        bool available() override { return true; }
        bool store(const std::string&, const std::string&) override { return false; }
        std::optional<std::string> read(const std::string& key) override {
            return key == name ? std::optional<std::string>("the-token") : std::nullopt;
        }
        void forget(const std::string&) override {}
        std::string name;
    } vault;
    const auto run = [&](PasswordVault* keyring) {
        err.str("");
        std::ostringstream out;
        return RunBatchPublish({"--upload", "git+" + url, siteFolder()}, working.path(), out, err,
                               keyring);
    };
    unsetenv("QUILLORA_GIT_TOKEN");
    EXPECT_EQ(run(nullptr), 2);
    EXPECT_NE(err.str().find("cannot log in"), std::string::npos) << err.str();
    setenv("QUILLORA_GIT_TOKEN", "not-the-token", 1);
    EXPECT_EQ(run(nullptr), 2);
    setenv("QUILLORA_GIT_TOKEN", "the-token", 1);
    ASSERT_EQ(run(nullptr), 0) << err.str();
    EXPECT_EQ(Output("git --git-dir='" + repository + "' ls-tree --name-only gh-pages"),
              "a.html\nb.html\nc.html\nsun.jpg\n");
    unsetenv("QUILLORA_GIT_TOKEN");
    vault.name = "git:" + url;
    save("a.html", "<P>a changed</P>");
    ASSERT_EQ(run(&vault), 0) << err.str();
    EXPECT_EQ(Output("git --git-dir='" + repository + "' log -1 --format=%s gh-pages"),
              "Publish a.html\n");
}

// To s3rver on loopback, path-style under a prefix, signed with its own credentials.
TEST_F(HostedUploadTest, ABucketGetsOnlyChangedFilesWithTheirHeadersAndLosesRemovedPages) {
    TempFolder objects;
    ServerProcess server(QUILLORA_TEST_DATA "/s3/s3server.py", {QUILLORA_S3RVER, objects.path()});
    ASSERT_NE(server.port(), 0);
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(server.port());
    setenv("AWS_ACCESS_KEY_ID", "S3RVER", 1);
    setenv("AWS_SECRET_ACCESS_KEY", "S3RVER", 1);
    const auto run = [&](std::vector<std::string> extra = {}) {
        err.str("");
        std::ostringstream out;
        std::vector<std::string> arguments = {"--upload", "s3://site/www", "--s3-endpoint",
                                              endpoint};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back(siteFolder());
        return RunBatchPublish(arguments, working.path(), out, err);
    };
    const auto head = [&](const std::string& key) {
        return Output("curl -sI '" + endpoint + "/site/www/" + key + "'");
    };
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_NE(err.str().find("4 files sent, 0 deleted"), std::string::npos) << err.str();
    EXPECT_NE(head("a.html").find("Content-Type: text/html; charset=utf-8"), std::string::npos)
        << head("a.html");
    EXPECT_NE(head("a.html").find("Cache-Control: no-cache"), std::string::npos);
    EXPECT_NE(head("sun.jpg").find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_NE(head("sun.jpg").find("Cache-Control: public, max-age=2592000"), std::string::npos);

    // Unchanged, nothing goes; one page changed, it alone goes; a deleted page leaves.
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_NE(err.str().find("0 files sent, 0 deleted: the bucket has every file"),
              std::string::npos)
        << err.str();
    save("b.html", "<P>b changed</P>");
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_NE(err.str().find("sent b.html"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("1 files sent, 0 deleted"), std::string::npos) << err.str();
    // Forced, every file goes.
    ASSERT_EQ(run({"--force"}), 0) << err.str();
    EXPECT_NE(err.str().find("4 files sent, 0 deleted"), std::string::npos) << err.str();
    // A file someone else put there stays.
    Output(
        "curl -s -X PUT --aws-sigv4 aws:amz:us-east-1:s3 -u S3RVER:S3RVER -H "
        "'x-amz-content-sha256: UNSIGNED-PAYLOAD' --data-binary example.org '" +
        endpoint + "/site/www/CNAME'");
    ASSERT_TRUE(session.store().deletePage(siteFolder(), "c.html"));
    fs::remove(siteFolder() + "/c.html");
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_NE(err.str().find("deleted c.html"), std::string::npos) << err.str();
    EXPECT_NE(head("c.html").find("404"), std::string::npos);
    EXPECT_NE(head("CNAME").find("200 OK"), std::string::npos) << head("CNAME");
    // A page this program sent and someone changed since stays too, and is not asked again.
    Output(
        "curl -s -X PUT --aws-sigv4 aws:amz:us-east-1:s3 -u S3RVER:S3RVER -H "
        "'x-amz-content-sha256: UNSIGNED-PAYLOAD' --data-binary '<p>theirs</p>' '" +
        endpoint + "/site/www/b.html'");
    ASSERT_TRUE(session.store().deletePage(siteFolder(), "b.html"));
    fs::remove(siteFolder() + "/b.html");
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_NE(err.str().find("b.html in the bucket is not what this program sent there, so it "
                             "stays"),
              std::string::npos)
        << err.str();
    EXPECT_NE(head("b.html").find("200 OK"), std::string::npos);
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_EQ(err.str().find("b.html"), std::string::npos) << err.str();

    // Wrong credentials and a store that cannot be reached are refused before anything goes.
    setenv("AWS_ACCESS_KEY_ID", "SOMEONE", 1);
    save("a.html", "<P>a changed</P>");
    EXPECT_EQ(run(), 2);
    EXPECT_NE(err.str().find("nothing was sent"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("InvalidAccessKeyId"), std::string::npos) << err.str();
    setenv("AWS_ACCESS_KEY_ID", "S3RVER", 1);
    err.str("");
    std::ostringstream out;
    EXPECT_EQ(RunBatchPublish(
                  {"--upload", "s3://site", "--s3-endpoint", "http://127.0.0.1:1", siteFolder()},
                  working.path(), out, err),
              2);
    EXPECT_NE(err.str().find("cannot be reached"), std::string::npos) << err.str();
    unsetenv("AWS_ACCESS_KEY_ID");
    unsetenv("AWS_SECRET_ACCESS_KEY");
    EXPECT_EQ(run(), 2);
    EXPECT_NE(err.str().find("no credentials"), std::string::npos) << err.str();
}

// A server gone in the middle: the bucket keeps what was sent, and the output names it and what
// was not; the branch is as it was.
TEST_F(HostedUploadTest, AServerGoneMidwayLeavesNoHalfPublishedSiteUnsaid) {
    TempFolder objects;
    auto bucket =
        std::make_unique<ServerProcess>(QUILLORA_TEST_DATA "/s3/s3server.py",
                                        std::vector<std::string>{QUILLORA_S3RVER, objects.path()});
    setenv("AWS_ACCESS_KEY_ID", "S3RVER", 1);
    setenv("AWS_SECRET_ACCESS_KEY", "S3RVER", 1);
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(bucket->port());
    DropAt dropped("sent a.html", [&] {
        bucket->stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    std::ostream bucketErr(&dropped);
    std::ostringstream out;
    EXPECT_EQ(RunBatchPublish({"--upload", "s3://site", "--s3-endpoint", endpoint, siteFolder()},
                              working.path(), out, bucketErr),
              1);
    EXPECT_NE(dropped.text.find("sent before the failure: a.html"), std::string::npos)
        << dropped.text;
    for (const char* left : {"not sent: b.html", "not sent: c.html", "not sent: sun.jpg"}) {
        EXPECT_NE(dropped.text.find(left), std::string::npos) << dropped.text;
    }
    EXPECT_NE(dropped.text.find("cannot be reached"), std::string::npos) << dropped.text;
    unsetenv("AWS_ACCESS_KEY_ID");
    unsetenv("AWS_SECRET_ACCESS_KEY");

    auto server = std::make_unique<SshServer>(SshServer::Offers::Git);
    TempFolder home;
    const HomeFor homeFor(home.path());
    server->authorize(SshServer::MakeUserKey(home.path()));
    WriteFile(home / ".ssh/known_hosts", server->knownHostsLine() + "\n");
    const std::string repository = server->ownedFolder("site.git");
    Output("git init -q --bare '" + repository + "' && chown -R " + SshServer::kGitUser + " '" +
           repository + "'");
    DropAt gone("committing a.html", [&] { server->stop(); });
    std::ostream gitErr(&gone);
    EXPECT_EQ(RunBatchPublish({"--upload",
                               "git+ssh://" + std::string(SshServer::kGitUser) +
                                   "@127.0.0.1:" + std::to_string(server->port()) + repository,
                               siteFolder()},
                              working.path(), out, gitErr),
              2);
    EXPECT_NE(gone.text.find("failed"), std::string::npos) << gone.text;
    EXPECT_NE(Output("git --git-dir='" + repository + "' rev-parse gh-pages 2>&1")
                  .find("unknown revision"),
              std::string::npos);
}

// A branch that is no site's (an entry a checkout would take for the repository itself, or a
// link where a page goes) is refused and nothing is pushed; a deleted page leaves the branch
// only as this program sent it, and only once.
TEST_F(HostedUploadTest, AHostileBranchIsRefusedAndOnlyWhatWasSentLeavesIt) {
    ASSERT_EQ(publish(), 0) << err.str();
    // A commit on top of the branch whose tree is the branch's but for a.html, with the
    // entries given ("MODE blob BLOB\tNAME" lines, BLOB standing for a blob of "x").
    const auto commitOnTop = [&](std::string entries) {
        const std::string blob =
            Output("echo x | git --git-dir='" + remote() + "' hash-object -w --stdin")
                .substr(0, 40);
        for (std::size_t at = entries.find("BLOB"); at != std::string::npos;
             at = entries.find("BLOB")) {
            entries.replace(at, 4, blob);
        }
        const std::string tree = Output("(git --git-dir='" + remote() +
                                        "' ls-tree gh-pages | grep -v 'a.html$'; "
                                        "printf '%b' '" +
                                        entries + "') | git --git-dir='" + remote() + "' mktree")
                                     .substr(0, 40);
        const std::string commit =
            git("-c user.name=X -c user.email=x@x commit-tree " + tree + " -p gh-pages -m hostile")
                .substr(0, 40);
        git("update-ref refs/heads/gh-pages " + commit);
        return commit;
    };
    const std::string good = git("rev-parse gh-pages").substr(0, 40);
    save("a.html", "<P>a changed</P>");
    for (const auto& [entry, refusal] :
         {std::pair<std::string, std::string>{
              "100644 blob BLOB\\t.GIT\\n100644 blob BLOB\\ta.html\\n",
              "holds an entry named \".GIT\""},
          {"100644 blob BLOB\\tGIT~1\\n100644 blob BLOB\\ta.html\\n",
           "holds an entry named \"GIT~1\""},
          {"120000 blob BLOB\\ta.html\\n", "holds a symbolic link where a.html goes"}}) {
        const std::string hostile = commitOnTop(entry);
        EXPECT_EQ(publish(), 2) << entry;
        EXPECT_NE(err.str().find(refusal), std::string::npos) << err.str();
        EXPECT_EQ(git("rev-parse gh-pages").substr(0, 40), hostile) << "nothing was pushed";
        git("update-ref refs/heads/gh-pages " + good);
    }

    // c.html changed on the branch by someone else: deleted from the site, it stays there, and
    // is not asked about again.
    const std::string clone = working / "clone";
    Output("git clone -q -b gh-pages '" + remote() + "' '" + clone + "' && cd '" + clone +
           "' && echo theirs > c.html && git -c user.name=S -c user.email=s@x commit -qam "
           "'Their c' && git push -q 2>&1");
    ASSERT_TRUE(session.store().deletePage(siteFolder(), "c.html"));
    fs::remove(siteFolder() + "/c.html");
    ASSERT_EQ(publish(), 0) << err.str();
    EXPECT_NE(err.str().find("c.html on the branch is not what this program sent there"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(git("show gh-pages:c.html"), "theirs\n");
    ASSERT_EQ(publish(), 0) << err.str();
    EXPECT_EQ(err.str().find("c.html"), std::string::npos) << err.str();
}

// A store whose listing never ends is given up with a message; one that never answers is left
// within a second of Ctrl+C, and the run ends as a stopped one.
TEST_F(HostedUploadTest, AnEndlessOrSilentBucketListingEnds) {
    setenv("AWS_ACCESS_KEY_ID", "KEY", 1);
    setenv("AWS_SECRET_ACCESS_KEY", "SECRET", 1);
    const auto upload = [&](ServerProcess& server, const std::atomic<bool>* stop) {
        err.str("");
        std::ostringstream out;
        return RunBatchPublish({"--upload", "s3://site", "--s3-endpoint",
                                "http://127.0.0.1:" + std::to_string(server.port()), siteFolder()},
                               working.path(), out, err, nullptr, stop);
    };
    ServerProcess repeating(QUILLORA_TEST_DATA "/s3/looping_bucket.py", {"repeat"});
    EXPECT_EQ(upload(repeating, nullptr), 2);
    EXPECT_NE(err.str().find("gave the same continuation token twice"), std::string::npos)
        << err.str();

    ServerProcess silent(QUILLORA_TEST_DATA "/s3/looping_bucket.py", {"silent"});
    std::atomic<bool> stop{false};
    std::thread interrupt([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(upload(silent, &stop), 3) << err.str();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1800));
    interrupt.join();
    unsetenv("AWS_ACCESS_KEY_ID");
    unsetenv("AWS_SECRET_ACCESS_KEY");
}

// A site of two languages goes whole: every page in each language, to a branch, an FTP and an
// SFTP folder and a bucket, the second language's pages in their folder there; a page deleted
// leaves every one of them in every language.
TEST_F(HostedUploadTest, ATwoLanguageSiteGoesWholeToEveryKindOfTarget) {
    SiteOptions options;
    options.languages = {"en", "fr"};
    ASSERT_TRUE(session.store().siteOptions().save(siteFolder(), options));
    page().translations["fr"] = {{"pagetextitem1~", "<P>c en français</P>"}};
    save("c.html", "<P>c.html</P>");
    ASSERT_EQ(publish(), 0) << err.str();
    EXPECT_EQ(git("ls-tree -r --name-only gh-pages"),
              "a.html\nb.html\nc.html\nfr/a.html\nfr/b.html\nfr/c.html\nsun.jpg\n");
    EXPECT_NE(git("show gh-pages:fr/c.html").find("c en français"), std::string::npos);

    TempFolder home;
    const HomeFor homeFor(home.path());
    fs::create_directories(home / "site");
    fs::create_directories(home / ".ssh");
    ServerProcess ftp(QUILLORA_TEST_DATA "/transfer/ftpserver.py", {"--home", home.path()});
    SshServer ssh;
    const std::string sftpSite = ssh.ownedFolder("site");
    WriteFile(home / ".ssh/known_hosts", ssh.knownHostsLine() + "\n");
    setenv("QUILLORA_FTP_PASSWORD", SshServer::kPassword, 1);
    TempFolder objects;
    ServerProcess s3(QUILLORA_TEST_DATA "/s3/s3server.py", {QUILLORA_S3RVER, objects.path()});
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(s3.port());
    setenv("AWS_ACCESS_KEY_ID", "S3RVER", 1);
    setenv("AWS_SECRET_ACCESS_KEY", "S3RVER", 1);
    const struct {
        std::vector<std::string> arguments;
        const char* unchanged;
        std::function<std::string(const std::string&)> read;
    } targets[] = {
        {{"--upload", "ftp://quill:secret@127.0.0.1:" + std::to_string(ftp.port()) + "/site"},
         "0 files sent, 7 skipped",
         [&](const std::string& file) { return ReadFile(home / ("site/" + file)); }},
        {{"--upload", "sftp://" + std::string(SshServer::kUser) + "@" + ssh.address() + sftpSite},
         "0 files sent, 7 skipped",
         [&](const std::string& file) { return ReadFile(sftpSite + "/" + file); }},
        {{"--upload", "s3://site/www", "--s3-endpoint", endpoint},
         "0 files sent, 0 deleted: the bucket has every file",
         [&](const std::string& file) {
             return Output("curl -sf '" + endpoint + "/site/www/" + file + "'");
         }},
    };
    const auto send = [&](std::vector<std::string> arguments) {
        err.str("");
        std::ostringstream out;
        arguments.push_back(siteFolder());
        return RunBatchPublish(arguments, working.path(), out, err);
    };
    for (const auto& target : targets) {
        ASSERT_EQ(send(target.arguments), 0) << target.arguments[1] << "\n" << err.str();
        for (const char* file : {"a.html", "fr/a.html", "fr/c.html", "sun.jpg"}) {
            EXPECT_EQ(target.read(file), ReadFile(siteFolder() + "/" + file))
                << target.arguments[1] << " " << file;
        }
        // Sent again, nothing unchanged goes again.
        ASSERT_EQ(send(target.arguments), 0);
        EXPECT_NE(err.str().find(target.unchanged), std::string::npos) << err.str();
    }

    prompts.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(session.pages().deletePage("c.html"));
    EXPECT_FALSE(fs::exists(siteFolder() + "/fr/c.html"));
    ASSERT_EQ(publish(), 0) << err.str();
    EXPECT_EQ(git("ls-tree -r --name-only gh-pages"),
              "a.html\nb.html\nfr/a.html\nfr/b.html\nsun.jpg\n");
    for (const auto& target : targets) {
        ASSERT_EQ(send(target.arguments), 0) << err.str();
        EXPECT_EQ(target.read("fr/c.html"), "") << target.arguments[1];
        EXPECT_EQ(target.read("c.html"), "") << target.arguments[1];
        EXPECT_NE(target.read("fr/a.html"), "") << target.arguments[1];
    }
    unsetenv("QUILLORA_FTP_PASSWORD");
}
