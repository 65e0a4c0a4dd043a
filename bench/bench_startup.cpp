// Start-up: from the library's entry point to the root view's first frame, offscreen, each run in a
// fresh application home, in the host's window shown before the timing starts (1280 x 800).
// BM_BareStartup is the reference, run in the same process beside it: a bare Qt program's start in the
// same kind of window, also shown before the timing. It does the same database work with bare sqlite3
// calls: it opens (creates) its file with the application's connection settings
// (storage::Database::applyConnectionSettings, foreign keys off until the schema is there, as the
// application opens its own), reads the file's user_version and, when the file is new, creates in one
// exclusive transaction the schema, the rows and the version stamp a first start of the application
// leaves. Those are read once, outside the timing, from the database of a real first start, and the
// reference's file is compared with it once, so that the two cannot drift apart. It then puts one
// 1280 x 800 widget into the window and waits for its first frame, taken as the application takes its
// own: the turn of the event loop after the first paint. It leaves out what the application does beyond
// that (its services, the start screen's widgets and style).

#include "composition/composition_root.h"
#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "platform/app_logger.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvex;

namespace
{

void resetProcess()
{
    // The registry holds the database helper, so its reset closes the helper too.
    tarvex::test::registry().reset();
    shell::CloudBackend::resetForTests();
    AppLogger::flush();
    AppLogger::resetForTests();
}

// One start of the application in the home to its root view's first frame; false when it did not draw.
// atFirstFrame runs, untimed, while the application is still up at that frame.
bool startOnce(bool timed, benchmark::State& state, const std::function<void()>& atFirstFrame = {})
{
    test::AppWindow app;
    channel::HostInterface& host = app.host;
    if (timed) {
        state.ResumeTiming();
    }
    shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, host));
    const bool drawn = root != nullptr && test::waitUntil([root] { return root->firstFrameDrawn(); }, 10000);
    if (timed) {
        state.PauseTiming();
    }
    if (drawn && atFirstFrame) {
        atFirstFrame();
    }
    app.window.close();
    resetProcess();
    return drawn;
}

// The argument is the number of starts in the same home before the timed one: 0, the first start, in
// a fresh home (the database and its schema are created); 1, the second start, which also settles the
// boot gate's bookkeeping for the database the first one made (the state file and the preference
// mirror are written); 2, any start after that, which takes the gate's fast path.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    const auto before = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<test::TestHome>();
        resetProcess();
        for (std::int64_t n = 0; n < before; ++n) {
            if (!startOnce(false, state)) {
                state.SkipWithError("an earlier start did not draw its first frame");
            }
        }
        if (!startOnce(true, state)) {
            state.SkipWithError("the root view did not draw its first frame");
        }
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);

// Set when the reference's database is not the application's, or cannot be checked against it, so
// that the run fails, not only the benchmark's line.
bool g_unlikeWork = false;

// One value of a stored row, in its SQLite storage class.
struct StoredValue {
    int type = SQLITE_NULL;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes;
};

// One entry of a database's description: where it is, and what is there.
struct DescribedEntry {
    std::string where;
    std::string what;
    // Row values hold players' data, their PIN among them, so only the schema's entries are ever printed.
    bool printable = false;

    bool operator==(const DescribedEntry& other) const { return where == other.where && what == other.what; }
};

// What a first start of the application leaves in its database at its root view's first frame.
struct FirstStartDatabase {
    struct Table {
        std::string insert;
        std::vector<std::vector<StoredValue>> rows;
    };

    int userVersion = 0;
    // sqlite_master's statements in creation order, without the objects SQLite makes by itself.
    std::vector<std::string> schema;
    // The tables that hold rows, in creation order.
    std::vector<Table> tables;
    std::string stamp;
    std::vector<DescribedEntry> description;
};

class Statement
{
public:
    Statement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(m_statement);
            throw std::runtime_error(message + " in: " + sql);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }

    sqlite3_stmt* get() const { return m_statement; }
    bool step()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
        }
        return rc == SQLITE_ROW;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

void execute(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw std::runtime_error(text + " in: " + sql);
    }
}

int userVersion(sqlite3* db)
{
    Statement version(db, "PRAGMA user_version");
    version.step();
    return sqlite3_column_int(version.get(), 0);
}

std::string quotedName(const std::string& name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

StoredValue storedValue(sqlite3_stmt* statement, int column)
{
    StoredValue value;
    value.type = sqlite3_column_type(statement, column);
    switch (value.type) {
    case SQLITE_INTEGER:
        value.integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        value.real = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT:
        value.bytes = columnText(statement, column);
        break;
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        value.bytes.assign(bytes ? bytes : "", sqlite3_column_bytes(statement, column));
        break;
    }
    default:
        break;
    }
    return value;
}

// Exact, and telling apart the storage classes: 1 and 1.0 and '1' are three different values.
std::string valueText(const StoredValue& value)
{
    switch (value.type) {
    case SQLITE_INTEGER:
        return "i" + std::to_string(value.integer);
    case SQLITE_FLOAT: {
        char text[32];
        std::snprintf(text, sizeof text, "r%.17g", value.real);
        return text;
    }
    case SQLITE_TEXT:
        return "t" + std::to_string(value.bytes.size()) + ":" + value.bytes;
    case SQLITE_BLOB: {
        std::string text = "b";
        for (const unsigned char c : value.bytes) {
            static constexpr char kDigits[] = "0123456789abcdef";
            text += kDigits[c >> 4];
            text += kDigits[c & 15];
        }
        return text;
    }
    default:
        return "n";
    }
}

// The version stamp, every sqlite_master row but its page numbers (where the objects happen to lie in
// the file), and every row of every table, sqlite_sequence's included.
std::vector<DescribedEntry> describeDatabase(sqlite3* db)
{
    std::vector<DescribedEntry> entries;
    entries.push_back({ "user_version", std::to_string(userVersion(db)), true });
    std::vector<std::string> tables;
    Statement master(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid");
    for (int n = 0; master.step(); ++n) {
        const std::string type = columnText(master.get(), 0);
        const std::string name = columnText(master.get(), 1);
        const std::string sql = sqlite3_column_type(master.get(), 3) == SQLITE_NULL
            ? std::string("(none)")
            : columnText(master.get(), 3);
        entries.push_back({ "sqlite_master row " + std::to_string(n + 1),
            type + " " + name + " on " + columnText(master.get(), 2) + ": " + sql, true });
        if (type == "table") {
            tables.push_back(name);
        }
    }
    for (const std::string& table : tables) {
        Statement rows(db, "SELECT * FROM " + quotedName(table));
        for (int n = 0; rows.step(); ++n) {
            std::string what;
            for (int column = 0, count = sqlite3_column_count(rows.get()); column < count; ++column) {
                what += (column == 0 ? "" : " ") + valueText(storedValue(rows.get(), column));
            }
            entries.push_back({ table + " row " + std::to_string(n + 1), what, false });
        }
    }
    return entries;
}

FirstStartDatabase readFirstStart(sqlite3* db)
{
    FirstStartDatabase image;
    image.userVersion = userVersion(db);
    image.stamp = "PRAGMA user_version = " + std::to_string(image.userVersion);
    std::vector<std::string> tables;
    Statement master(db, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid");
    while (master.step()) {
        const std::string type = columnText(master.get(), 0);
        const std::string name = columnText(master.get(), 1);
        // The automatic indexes and sqlite_sequence come with the statements that need them.
        if (sqlite3_column_type(master.get(), 2) == SQLITE_NULL || name.rfind("sqlite_", 0) == 0) {
            continue;
        }
        image.schema.push_back(columnText(master.get(), 2));
        if (type == "table") {
            tables.push_back(name);
        }
    }
    for (const std::string& table : tables) {
        Statement rows(db, "SELECT * FROM " + quotedName(table));
        FirstStartDatabase::Table stored;
        const int count = sqlite3_column_count(rows.get());
        while (rows.step()) {
            std::vector<StoredValue> row;
            for (int column = 0; column < count; ++column) {
                row.push_back(storedValue(rows.get(), column));
            }
            stored.rows.push_back(std::move(row));
        }
        if (stored.rows.empty()) {
            continue;
        }
        std::string columns;
        std::string places;
        for (int column = 0; column < count; ++column) {
            columns += (column == 0 ? "" : ", ") + quotedName(sqlite3_column_name(rows.get(), column));
            places += column == 0 ? "?" : ", ?";
        }
        stored.insert = "INSERT INTO " + quotedName(table) + " (" + columns + ") VALUES (" + places + ")";
        image.tables.push_back(std::move(stored));
    }
    image.description = describeDatabase(db);
    return image;
}

// The first start's database work, with bare calls: the schema, the rows and the stamp in one exclusive
// transaction, as the application creates its file.
void createFirstStartDatabase(sqlite3* db, const FirstStartDatabase& image)
{
    execute(db, "BEGIN EXCLUSIVE");
    for (const std::string& sql : image.schema) {
        execute(db, sql);
    }
    for (const FirstStartDatabase::Table& table : image.tables) {
        Statement insert(db, table.insert);
        for (const std::vector<StoredValue>& row : table.rows) {
            for (int i = 0; i < static_cast<int>(row.size()); ++i) {
                const StoredValue& value = row[i];
                switch (value.type) {
                case SQLITE_INTEGER:
                    sqlite3_bind_int64(insert.get(), i + 1, value.integer);
                    break;
                case SQLITE_FLOAT:
                    sqlite3_bind_double(insert.get(), i + 1, value.real);
                    break;
                case SQLITE_TEXT:
                    sqlite3_bind_text(insert.get(), i + 1, value.bytes.data(),
                        static_cast<int>(value.bytes.size()), SQLITE_STATIC);
                    break;
                case SQLITE_BLOB:
                    sqlite3_bind_blob(insert.get(), i + 1, value.bytes.data(),
                        static_cast<int>(value.bytes.size()), SQLITE_STATIC);
                    break;
                default:
                    sqlite3_bind_null(insert.get(), i + 1);
                    break;
                }
            }
            insert.step();
            sqlite3_reset(insert.get());
        }
    }
    execute(db, image.stamp);
    execute(db, "COMMIT");
}

// The bare program's start on its file: what the application's database helper does on the file,
// with foreign keys switched on once the schema is there.
void openBare(sqlite3* db, const FirstStartDatabase& image)
{
    storage::Database::applyConnectionSettings(db, false);
    if (userVersion(db) != image.userVersion) {
        createFirstStartDatabase(db, image);
    }
    execute(db, "PRAGMA foreign_keys = ON");
}

sqlite3* openFile(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + message);
    }
    return db;
}

// The application's database at the first frame of a first start in a fresh home, read once per
// process, untimed.
const FirstStartDatabase& firstStartDatabase(benchmark::State& state)
{
    static std::optional<FirstStartDatabase> image;
    if (!image) {
        const test::TestHome home;
        resetProcess();
        std::string error;
        const bool drawn = startOnce(false, state, [&error] {
            try {
                const auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
                const storage::Database* opened = helper ? helper->openedDatabase() : nullptr;
                if (opened == nullptr) {
                    throw std::runtime_error("the application's database is not open at its first frame");
                }
                sqlite3* db = openFile(opened->path(), SQLITE_OPEN_READONLY);
                try {
                    image = readFirstStart(db);
                } catch (...) {
                    sqlite3_close(db);
                    throw;
                }
                sqlite3_close(db);
            } catch (const std::exception& e) {
                error = e.what();
            }
        });
        if (!drawn) {
            throw std::runtime_error("the application's first start did not draw its first frame");
        }
        if (!error.empty()) {
            throw std::runtime_error("reading the application's first-start database: " + error);
        }
    }
    return *image;
}

// Empty when the two describe the same database; else where they part.
std::string firstDifference(const std::vector<DescribedEntry>& app, const std::vector<DescribedEntry>& bare)
{
    for (std::size_t i = 0; i < app.size() || i < bare.size(); ++i) {
        if (i < app.size() && i < bare.size() && app[i] == bare[i]) {
            continue;
        }
        std::string text = "the reference's database is not the application's first-start database, so "
                           "the two do unlike work; they part at ";
        if (i >= bare.size()) {
            text += "the application's " + app[i].where + ", which the reference lacks";
            return app[i].printable ? text + " (" + app[i].what + ")" : text;
        }
        if (i >= app.size()) {
            text += "the reference's " + bare[i].where + ", which the application lacks";
            return bare[i].printable ? text + " (" + bare[i].what + ")" : text;
        }
        text += "the application's " + app[i].where + " against the reference's " + bare[i].where;
        if (app[i].printable && bare[i].printable) {
            text += " (application: " + app[i].what + "; reference: " + bare[i].what + ")";
        }
        return text;
    }
    return {};
}

// The bare program's one view: a filled face, its first frame taken after the paint, as AppRoot's.
class BareView : public QWidget
{
public:
    bool drawn = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x12, 0x14, 0x1A));
        if (!m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] { drawn = true; });
        }
    }

private:
    bool m_scheduled = false;
};

// Argument 0: the file created; 1: the file made before the timing by the same first start, as by an
// earlier start.
void BM_BareStartup(benchmark::State& state)
{
    const bool later = state.range(0) == 1;
    const FirstStartDatabase* image = nullptr;
    try {
        image = &firstStartDatabase(state);
    } catch (const std::exception& e) {
        g_unlikeWork = true;
        state.SkipWithError(e.what());
        return;
    }
    bool compared = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<test::TestHome>();
        const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("bare.db"));
        std::string error;
        if (later) {
            try {
                sqlite3* made = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                try {
                    openBare(made, *image);
                } catch (...) {
                    sqlite3_close(made);
                    throw;
                }
                sqlite3_close(made);
            } catch (const std::exception& e) {
                state.SkipWithError(("making the earlier start's file: " + std::string(e.what())).c_str());
                return;
            }
        }
        auto window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QWidget);
        window->resize(1280, 800);
        window->show();
        state.ResumeTiming();

        sqlite3* db = nullptr;
        try {
            db = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            openBare(db, *image);
        } catch (const std::exception& e) {
            error = std::string("the bare database did not open: ") + e.what();
        }
        bool drawn = false;
        if (error.empty()) {
            auto* view = new BareView;
            view->resize(1280, 800);
            window->setCentralWidget(view);
            drawn = test::waitUntil([view] { return view->drawn; }, 10000);
        }

        state.PauseTiming();
        if (error.empty() && !drawn) {
            error = "the bare view did not draw its first frame";
        }
        if (error.empty() && !compared) {
            compared = true;
            try {
                error = firstDifference(image->description, describeDatabase(db));
            } catch (const std::exception& e) {
                error = std::string("reading the reference's database: ") + e.what();
            }
            g_unlikeWork = g_unlikeWork || !error.empty();
        }
        sqlite3_close(db);
        window.reset();
        home.reset();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareStartup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TARVEX_NETWORK", "loopback");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_unlikeWork) {
        std::fprintf(stderr,
            "bench_startup: the bare reference's database work is not shown to be the application's\n");
        return 1;
    }
    return 0;
}
