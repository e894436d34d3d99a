// The installation's own engine folder: made whole on first use, left alone when whole, renewed
// where the system's Firebird differs from it, and a clear failure without touching the
// process's engine where it cannot be made. (That two processes then share the databases is
// shown by the tests of the host with the nightly jobs.)
#include "platform/fb/embedded.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// The engine variables of the process, given back when the test ends.
class EngineVariables {
public:
    EngineVariables() {
        for (const char* name : {"FIREBIRD", "FIREBIRD_LOCK"}) saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
    }
    ~EngineVariables() {
        for (const auto& [name, value, set] : saved_) set ? qputenv(name, value) : qunsetenv(name);
    }

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

TEST(InstallationEngine, MadeWholeKeptAndRenewed) {
    EngineVariables variables;
    QTemporaryDir installation;
    const fb::EngineSetup first = fb::useInstallationEngine(installation.path());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    const QString root = installation.path() + QStringLiteral("/firebird");
    EXPECT_EQ(first.root, root);
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), root);
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/lock")).isDir());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/plugins")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/plugins/libEngine12.so")));
    // The character sets load only from a real file in the engine's own folder.
    const QFileInfo intl(root + QStringLiteral("/intl/libfbintl.so"));
    ASSERT_TRUE(intl.exists());
    EXPECT_FALSE(intl.isSymLink());
    QFile conf(root + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("\nServerMode = SuperClassic\n"));
    conf.close();

    // Whole: nothing is written again.
    const QDateTime copied = intl.metadataChangeTime();
    QFile marker(root + QStringLiteral("/lock/fb_init"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_TRUE(fb::useInstallationEngine(installation.path()).ok);
    EXPECT_EQ(QFileInfo(intl.filePath()).metadataChangeTime(), copied);
    EXPECT_TRUE(QFileInfo::exists(marker.fileName())) << "the lock folder is kept";

    // A damaged copy, a changed configuration and a lost link are made right.
    {
        QFile damaged(intl.filePath());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("x");
        QFile changed(conf.fileName());
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        changed.write("ServerMode = Super\n");
    }
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/plugins")));
    EXPECT_TRUE(fb::useInstallationEngine(installation.path()).ok);
    EXPECT_GT(QFileInfo(intl.filePath()).size(), 1000);
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("\nServerMode = SuperClassic\n"));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/plugins/libEngine12.so")));
}

TEST(InstallationEngine, AFolderThatCannotBeMadeLeavesTheEngineAlone) {
    EngineVariables variables;
    qunsetenv("FIREBIRD");
    QTemporaryDir installation;
    QFile inTheWay(installation.path() + QStringLiteral("/firebird"));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    const fb::EngineSetup setup = fb::useInstallationEngine(installation.path());
    EXPECT_FALSE(setup.ok);
    EXPECT_TRUE(setup.error.startsWith(QStringLiteral("Nie można przygotować silnika baz danych instalacji w ")))
        << setup.error.toStdString();
    EXPECT_TRUE(setup.error.contains(QStringLiteral("otworzy naraz tylko jeden program"))) << setup.error.toStdString();
    EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD"));
}

TEST(InstallationEngine, HoldersOfAFileAreNamed) {
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/BAZA.FDB");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(fb::holdersOf(file).empty());
    QProcess holder;
    holder.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("exec 3<\"$1\"; exec sleep 30"),
                                          QStringLiteral("bash"), file});
    ASSERT_TRUE(holder.waitForStarted(10000));
    // The shell opens the file and then becomes sleep: wait until it has.
    std::vector<fb::FileHolder> holders;
    for (QDeadlineTimer limit(10000); !limit.hasExpired(); QThread::msleep(10)) {
        holders = fb::holdersOf(file);
        if (holders.size() == 1 && holders[0].program == QLatin1String("sleep")) break;
    }
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0].pid, holder.processId());
    EXPECT_EQ(holders[0].program, QStringLiteral("sleep"));
    EXPECT_FALSE(holders[0].user.isEmpty());
    EXPECT_EQ(fb::describeHolders(holders),
              QStringLiteral("sleep (PID %1, użytkownik %2)").arg(holder.processId()).arg(holders[0].user));
    holder.kill();
    holder.waitForFinished();
}

}  // namespace
