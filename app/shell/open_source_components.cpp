/*
 * Supplies a fixed table of third-party components with their licences and home pages, built in
 * memory once and handed out by reference.
 */
#include "shell/open_source_components.h"

namespace tarvex::shell
{

// The reference stays valid until static destruction at process exit, so callers can keep it
// without copying. A caller that does copy the list gets a cheap shared copy, because QList is
// implicitly shared, and changing that copy leaves this table alone.
const QList<OpenSourceComponent>& openSourceComponents()
{
    // Built on the first call; C++ makes the initialisation of a local static thread-safe, so
    // concurrent first callers get one complete list. Each row fills name, licence and homepage by
    // position, and since all three are QString, a swapped pair would still compile. Callers
    // receive the rows in the order written here. The licence is free text, so one row can hold
    // conditions: FFmpeg's names one licence and, after a semicolon, another for builds with x264,
    // which also has a row of its own.
    static const QList<OpenSourceComponent> components {
        { QStringLiteral("Qt"), QStringLiteral("GNU LGPL v3"), QStringLiteral("https://www.qt.io") },
        { QStringLiteral("QCoro"), QStringLiteral("MIT License"),
            QStringLiteral("https://github.com/qcoro/qcoro") },
        { QStringLiteral("nlohmann/json"), QStringLiteral("MIT License"),
            QStringLiteral("https://github.com/nlohmann/json") },
        { QStringLiteral("SQLiteCpp"), QStringLiteral("MIT License"),
            QStringLiteral("https://github.com/SRombauts/SQLiteCpp") },
        { QStringLiteral("SQLite"), QStringLiteral("Public domain"), QStringLiteral("https://sqlite.org") },
        { QStringLiteral("libharu"), QStringLiteral("zlib/libpng License"),
            QStringLiteral("http://libharu.org") },
        { QStringLiteral("Qt Keychain"), QStringLiteral("BSD 2-Clause License"),
            QStringLiteral("https://github.com/frankosterfeld/qtkeychain") },
        { QStringLiteral("PocketSphinx"), QStringLiteral("BSD 2-Clause License"),
            QStringLiteral("https://github.com/cmusphinx/pocketsphinx") },
        { QStringLiteral("zlib"), QStringLiteral("zlib License"), QStringLiteral("https://zlib.net") },
        { QStringLiteral("libqrencode"), QStringLiteral("GNU LGPL v2.1 or later"),
            QStringLiteral("https://fukuchi.org/works/qrencode/") },
        { QStringLiteral("QuaZip"), QStringLiteral("GNU LGPL v2.1 or later, with static linking exception"),
            QStringLiteral("https://github.com/stachenov/quazip") },
        { QStringLiteral("FFmpeg"),
            QStringLiteral("GNU LGPL v2.1 or later; GNU GPL v2 or later when built with x264"),
            QStringLiteral("https://ffmpeg.org") },
        { QStringLiteral("x264"), QStringLiteral("GNU GPL v2 or later"),
            QStringLiteral("https://www.videolan.org/developers/x264.html") },
        { QStringLiteral("Liberation fonts"), QStringLiteral("SIL Open Font License 1.1"),
            QStringLiteral("https://github.com/liberationfonts/liberation-fonts") },
        { QStringLiteral("Anton"), QStringLiteral("SIL Open Font License 1.1"),
            QStringLiteral("https://fonts.google.com/specimen/Anton") },
        { QStringLiteral("Black Ops One"), QStringLiteral("SIL Open Font License 1.1"),
            QStringLiteral("https://fonts.google.com/specimen/Black+Ops+One") },
        { QStringLiteral("Tektur"), QStringLiteral("SIL Open Font License 1.1"),
            QStringLiteral("https://github.com/hyvyys/Tektur") },
        { QStringLiteral("Barlow Condensed"), QStringLiteral("SIL Open Font License 1.1"),
            QStringLiteral("https://fonts.google.com/specimen/Barlow+Condensed") },
        { QStringLiteral("IBM Plex Mono"), QStringLiteral("SIL Open Font License 1.1"),
            QStringLiteral("https://github.com/IBM/plex") },
        { QStringLiteral("Iceland"), QStringLiteral("SIL Open Font License 1.1"),
            QStringLiteral("https://fonts.google.com/specimen/Iceland") },
    };
    return components;
}

} // namespace tarvex::shell
