#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Where the login of an address sits (user and password, "user:token" in
// "https://user:token@host/path"): its first character and length; nothing when it holds none.
std::optional<std::pair<std::size_t, std::size_t>> LoginInAddress(std::string_view url);

// The text with every copy of the address's login shown as "****": for messages and logs,
// which must never carry a password or token.
std::string WithoutLogin(std::string_view text, std::string_view url);
