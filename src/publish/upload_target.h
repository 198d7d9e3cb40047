#pragma once

#include <optional>
#include <string>
#include <utility>

#include "transfer/s3_bucket.h"

// Where quillora-publish sends a site: the user's hosting folder, a branch of a Git repository
// (git+file://, git+ssh://, git+https:// or git+USER@HOST:PATH), an S3-compatible bucket
// (s3://BUCKET[/PREFIX]), or a server folder given as
// ftp://USER[:PASSWORD]@HOST[:PORT]/PATH or sftp://...; the host follows the last "@", so a
// user name may be an e-mail address, and "%40" in it is an "@".
struct UploadTarget {
    bool hosting = false;
    std::string user;
    // Host with its port, as the login takes it.
    std::string server;
    std::string path;
    bool secureShell = false;
    // A password written into the address; none when it was not.
    std::optional<std::string> password;
    // A Git repository's address (after "git+"), whose branch takes the site.
    std::optional<std::string> git;
    std::string branch = "gh-pages";
    // An S3-compatible bucket (s3://BUCKET[/PREFIX]).
    std::optional<S3Target> bucket;
};
std::optional<UploadTarget> ParseUploadTarget(const std::string& text);

// Where a password or token written into an ftp://, sftp:// or git+http(s):// address sits (its
// first character and length), so that it can be wiped from the process's arguments; nothing when
// it holds none.
std::optional<std::pair<std::size_t, std::size_t>> PasswordInAddress(const std::string& text);
