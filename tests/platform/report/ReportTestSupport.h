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

    // A row of [104 ResumenEvaluacion Alumnos]: its first five values and
    // the grades of the first subjects; the rest empty.
    void pupil(int codorden, int evaluation, const QString& evaluationName, const QString& roll, const QString& name,
               const QStringList& grades)
    {
        QVariantList row{codorden, evaluation, evaluationName, roll, name};
        for (int k = 0; k < 15; ++k)
            row << grades.value(k) << QString();
        row << 1 << QStringLiteral("0") << QString();
        insert(QStringLiteral("[104 ResumenEvaluacion Alumnos]"), row);
    }
    void section(int codorden, const QString& name)
    {
        insert(QStringLiteral("[104 ResumenEvaluacion]"),
               {codorden, codorden, QString(), QString(), QStringLiteral("Educación Secundaria Obligatoria"),
                QStringLiteral("2º ESO"), name, QStringLiteral("Materias"), QString()});
    }
    void subjects(int codorden, const QStringList& names)
    {
        QVariantList row{codorden};
        for (int k = 0; k < 15; ++k)
            row << names.value(k);
        insert(QStringLiteral("[104 ResumenEvaluacion Materias]"), row);
    }
    void failures(int codorden, int evaluation, const QStringList& counts)
    {
        QVariantList row{codorden, evaluation, 1, QStringLiteral("x")};
        for (int k = 0; k < 15; ++k)
            row << counts.value(k);
        insert(QStringLiteral("[104 ResumenEvaluacion MatSusp]"), row);
    }

    // Two sections: 2º ESO A in two evaluations, 2º ESO B in one. The
    // pupils of A are written out of roll order.
    void fillSummary()
    {
        section(1, QStringLiteral("2º ESO A"));
        subjects(1, {"LCL", "MAT", "ING", "CC.SS.", "EF", "MÚS"});
        for (int evaluation : {1, 2}) {
            const QString name = evaluation == 1 ? QStringLiteral("1ª Evaluación") : QStringLiteral("2ª Evaluación");
            pupil(1, evaluation, name, "10", "Sánchez Ortega, Marta", {"SB", "NT", "BI", "SU", "SB", "NT"});
            pupil(1, evaluation, name, "2", "O'Donnell Ruiz, Sean", {"IN", "SU", "IN", "BI", "NT", "SU"});
            pupil(1, evaluation, name, "9",
                  "Fernández de la Vega Castellanos-Montenegro, María de los Ángeles", {"NT", "NT", "SB", "BI", "BI", "SB"});
            failures(1, evaluation, {"1", "0", "1", "0", "0", "0"});
        }
        section(2, QStringLiteral("2º ESO B"));
        subjects(2, {"LCL", "MAT"});
        pupil(2, 1, "1ª Evaluación", "1", "Romero Castro, Hugo", {"BI", "IN"});
        pupil(2, 1, "1ª Evaluación", "2", "Álvarez Torres, Elena", {"SB", "SB"});
        failures(2, 1, {"0", "1"});
    }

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
                else if (op.kind == DrawOp::Kind::PageNumber)
                    list << document.pageNumberText(op, p);
            }
        }
        return list;
    }

    QTemporaryDir dir;
    plat::db::Connection db;
};

} // namespace plat::report::test
