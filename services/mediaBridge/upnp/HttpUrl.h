#pragma once

#include <optional>
#include <string>

namespace bridge {

/// The parts of an "http" URL that say whom it leads to.
struct HttpUrl
{
    /// A numeric address without brackets and scope, in its shortest form, or a name.
    std::string host;
    int port = 80;
    bool isNumeric = false;
    bool isLoopback = false;
    bool isIPv6LinkLocal = false;

    /// See LocalAddress.
    int rank() const
    {
        const bool isIPv6 = host.find(':') != std::string::npos;
        return (isIPv6 ? 1 : 0) + (isIPv6LinkLocal ? 2 : 0);
    }
};

/// Nothing where `text` isn't an "http" URL with a host, or names a user, as whom nobody is asked.
std::optional<HttpUrl> parseHttpUrl(const std::string &text);
/// Whether an absolute URL names a user: "http://me:secret@10.0.0.2/".
bool namesUser(const std::string &url);

/// The host of `url`; empty where it isn't an "http" URL.
std::string hostOf(const std::string &url);

/// `url`, whose host is a link-local IPv6 address, with the interface that it is good on. Other
/// URLs stay as they are.
std::string withScope(const std::string &url, unsigned interfaceIndex);
/// The same with the interface that `other` names.
std::string withScopeOf(const std::string &url, const std::string &other);

} // namespace bridge
