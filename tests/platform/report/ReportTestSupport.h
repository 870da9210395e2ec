#pragma once
// A Report.mdb as shipped, open, with helpers to fill its staging tables by
// hand, and the test templates of this folder.

#include "db/Database.h"
#include "fixtures/ReportDb.h"
#include "fixtures/SqlScript.h"
#include "report/Document.h"
#include "report/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace plat::report::test {

inline QString templatePath(const QString& name) { return QStringLiteral(REPORT_TEST_TEMPLATES "/") + name; }

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fixtures::createReportDb(path("Report.mdb"));
        fixtures::openDatabase(db, path("Report.mdb"));
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    void insert(const QString& table, const QVariantList& values) { fixtures::insertRow(db, table, values); }

    fixtures::SummaryRows rows{db};
    void fillSummary() { rows.example(); }

    // The golden template with one change made to its JSON, written into the test folder.
    QString variant(const std::function<void(QJsonObject&)>& change, const QString& name = QStringLiteral("variante.rpt"))
    {
        QFile file(templatePath(QStringLiteral("Resumen prueba.rpt")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        change(json);
        QFile out(path(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(json).toJson());
        return path(name);
    }

    // Every text the pages print, in the order the pages hold them.
    static QStringList texts(const Document& document, int page = -1)
    {
        QStringList list;
        for (int p = 0; p < int(document.pages.size()); ++p) {
            if (page >= 0 && p != page)
                continue;
            for (const DrawOp& op : document.pages[size_t(p)].ops) {
                if (op.kind == DrawOp::Kind::Text && !op.text.isEmpty())
                    list << op.text;
            }
        }
        return list;
    }

    QTemporaryDir dir;
    plat::db::Connection db;
};

} // namespace plat::report::test
