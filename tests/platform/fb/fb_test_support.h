// Databases for the tests: an embedded file in a temporary folder, or a file on the private test
// server named by the TAVIK_TEST_FB_* environment variables.
#pragma once

#include "platform/fb/fb.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

namespace fbtest {

// A fresh WIN1250 database for every test, connected as `db`.
class EmbeddedDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("test.fdb"));
        db.create(path_, QStringLiteral("WIN1250"));
    }

    // Runs DDL and commits it, so that later statements see the new objects.
    void ddl(const QString& sql) {
        db.execute(sql);
        db.commitRetaining();
    }

    QTemporaryDir dir_;
    QString path_;
    fb::Database db;  // declared after dir_: closed before the folder goes
};

struct ServerSettings {
    QString server, user, password, data;

    static std::optional<ServerSettings> fromEnvironment() {
        const QString server = qEnvironmentVariable("TAVIK_TEST_FB_SERVER");
        if (server.isEmpty()) return std::nullopt;
        return ServerSettings{server, qEnvironmentVariable("TAVIK_TEST_FB_USER"),
                              qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD"),
                              qEnvironmentVariable("TAVIK_TEST_FB_DATA", QDir::tempPath())};
    }

    // "host/port:/folder/name.fdb" for a database file that no other test uses.
    QString uniqueDatabase(const QString& stem) const {
        const QString file = QStringLiteral("%1-%2.fdb").arg(stem, QUuid::createUuid().toString(QUuid::Id128));
        return server + QLatin1Char(':') + QDir(data).absoluteFilePath(file);
    }

    void apply(fb::Database& db) const {
        db.setUser(user);
        db.setPassword(password);
    }
};

}  // namespace fbtest
