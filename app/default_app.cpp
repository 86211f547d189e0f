// SPDX-License-Identifier: GPL-3.0-or-later
// GIO before anything of Qt: Qt's "signals" keyword would clash with glib's
// struct fields of that name.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "app/default_app.h"

#include <memory>

namespace cie {

namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

}  // namespace

std::string OpenWithDefaultApplication(const std::string& path, const char* contentType) {
    const Owned<GAppInfo> app(g_app_info_get_default_for_type(contentType, FALSE));
    // A Hidden entry stands for a deleted one (Desktop Entry rules), though
    // GIO still names it when mimeapps.list does.
    if (!app || (G_IS_DESKTOP_APP_INFO(app.get()) && g_desktop_app_info_get_is_hidden(G_DESKTOP_APP_INFO(app.get()))))
        return {};
    const Owned<GFile> file(g_file_new_for_path(path.c_str()));
    // A list of one file: GIO gives the entry's Exec its path (%f, %F) or
    // URI (%u, %U), or hands it over by D-Bus for a D-Bus-activated entry.
    GList files{file.get(), nullptr, nullptr};
    GError* error = nullptr;
    if (!g_app_info_launch(app.get(), &files, nullptr, &error)) {
        g_clear_error(&error);
        return {};
    }
    const char* id = g_app_info_get_id(app.get());
    return id ? id : g_app_info_get_name(app.get());
}

}  // namespace cie
