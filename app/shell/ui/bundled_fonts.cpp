/*
 * Loads the built-in fonts from resources and steers family names to them through Qt's
 * substitution table. registerBundledFonts() does its work once and keeps the outcome in a
 * function-local registry: text faces go in first, then the installed-face mappings and the
 * application font, and the emoji face last. It needs a running QApplication, since it uses the
 * font database and the application font.
 */
#include "shell/ui/bundled_fonts.h"

#include "platform/debug_log.h"

#include <QFont>
#include <QFontDatabase>
#include <QApplication>

// Resources of a static library are only linked in when referenced.
static void initFontResources()
{
    // Stands outside the namespaces because Q_INIT_RESOURCE declares the resource's init function
    // where it is used; inside a namespace the linker would not find it.
    Q_INIT_RESOURCE(fonts);
}

static void initEmojiResources()
{
    Q_INIT_RESOURCE(emoji);
}

namespace tarvex::shell
{

namespace
{

struct BundledFont {
    const char* file;
    const char* requestedFamily;
};

constexpr BundledFont kFonts[] = {
    { ":/fonts/LiberationSans-Regular.ttf", "Arial" },
    { ":/fonts/LiberationSans-Bold.ttf", "Arial" },
    { ":/fonts/LiberationSerif-Regular.ttf", "Times New Roman" },
    { ":/fonts/LiberationSerif-Bold.ttf", "Times New Roman" },
    { ":/fonts/Anton-Regular.woff", "Impact" },
    { ":/fonts/BlackOpsOne-Regular.woff", "ArmyBuster" },
    { ":/fonts/Tektur-Variable.woff2", "Tektur" },
    { ":/fonts/BarlowCondensed-Bold.woff", "BarlowCondensed" },
    { ":/fonts/IBMPlexMono-Regular.woff", "IBMPlexMono" },
    { ":/fonts/Iceland-Regular.woff", "Iceland" },
};

// Families asked for by name whose face the application does not carry.
struct InstalledFace {
    const char* requestedFamily;
    // A reference, so the string is read when the mapping is applied, not copied during static
    // initialisation; it must name an object that lives as long as the program.
    const QString& face;
};

const InstalledFace kInstalledFaces[] = {
    { "monospace", kMonospaceFace },
};

struct Registry {
    bool done = false;
    bool allLoaded = false;
    QStringList families;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

bool registerBundledFonts()
{
    Registry& r = registry();
    if (r.done) {
        return r.allLoaded;
    }
    // Set before loading, so a failed run is not retried: later calls return the stored result.
    r.done = true;
    r.allLoaded = true;
    initFontResources();
    for (const BundledFont& font : kFonts) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(font.file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A file that fails is logged and skipped; the others still load and the final result is
        // false.
        if (id < 0 || families.isEmpty()) {
            r.allLoaded = false;
            debugLog("Fonts", QStringLiteral("Could not load ") + QString::fromLatin1(font.file));
            continue;
        }
        const QString requested = QString::fromLatin1(font.requestedFamily);
        for (const QString& family : families) {
            // The regular and bold Liberation Sans files report one family name, which is listed
            // once.
            if (!r.families.contains(family)) {
                r.families.append(family);
            }
            // A face whose own family name is the requested one is found directly and needs no
            // substitution.
            if (family != requested && !QFont::substitutes(requested).contains(family)) {
                QFont::insertSubstitution(requested, family);
            }
        }
    }
    for (const InstalledFace& mapping : kInstalledFaces) {
        const QString requested = QString::fromLatin1(mapping.requestedFamily);
        if (!QFont::substitutes(requested).contains(mapping.face, Qt::CaseInsensitive)) {
            QFont::insertSubstitution(requested, mapping.face);
        }
    }
    // The desktop's default face (Noto, Cantarell, ...) would otherwise draw every text without a family.
    QFont uiFont = QApplication::font();
    if (uiFont.families() != QStringList { kUiFace }) {
        uiFont.setFamilies({ kUiFace });
        QApplication::setFont(uiFont);
    }
    // Comes after the substitutions above, as the emoji face must stand behind the text faces in
    // each list.
    if (!registerEmojiFont()) {
        r.allLoaded = false;
    }
    return r.allLoaded;
}

bool registerEmojiFont()
{
    // The static's initialiser runs once, so a failure is remembered as well as a success.
    static const bool loaded = [] {
        initEmojiResources();
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NotoColorEmoji.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            debugLog("Fonts", QStringLiteral("Could not load the colour emoji face"));
            return false;
        }
        // After the text faces, so that only glyphs they lack come from it.
        for (const BundledFont& font : kFonts) {
            const QString requested = QString::fromLatin1(font.requestedFamily);
            QStringList substitutes = QFont::substitutes(requested);
            if (!substitutes.contains(families.first())) {
                substitutes.append(families.first());
                QFont::insertSubstitutions(requested, substitutes);
            }
        }
        return true;
    }();
    return loaded;
}

QStringList bundledFontFamilies()
{
    return registry().families;
}

} // namespace tarvex::shell
