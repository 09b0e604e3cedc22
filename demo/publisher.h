// The (fictional) publisher of the demonstration, shown in the banner of the
// menu and in the credit lines of the emblem.
#pragma once

namespace publisher {

constexpr const char *name = "Quillmark Press Ltd.";
constexpr const char *street = "14 Lantern Row";
constexpr const char *city = "Harrowgate, OR 97999";
constexpr const char *telephone = "(555) 014-2290";
constexpr const char *fax = "(555) 014-2291";

}  // namespace publisher
