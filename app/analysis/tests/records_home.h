#pragma once

#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/test_home.h"

#include <memory>

namespace tarvex::records_test
{

// A fresh home with its opened database, for the tests of the records on the real tables.
struct RecordsHome {
    RecordsHome()
        : home(std::make_unique<tarvex::test::TestHome>())
        , helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home->filePath(QStringLiteral("tarvex.db")) }))
    {
        db = storage::test::run(helper->database())->value.value_or(nullptr);
    }

    std::unique_ptr<tarvex::test::TestHome> home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
};

} // namespace tarvex::records_test
