#pragma once
// The baseline of the report benchmarks, the simplest fast way to do the
// same work: the rows the report prints read with set-based SQL in one
// transaction, then the words, lines and boxes of the laid-out report drawn
// at their places with QPainter into a QPdfWriter, one page after another.
// Each report is timed with its baseline, one after the other in every
// iteration, so that both meet the same load of the machine.

#include "ColegioGrande.h"

#include "report/Fonts.h"

#include <QPainter>
#include <QPdfWriter>

#include <sqlite3.h>

#include <stdexcept>
#include <vector>

namespace bench {

// What the baseline queries share: the grades (e) in the evaluation ?2 of
// the subject rows (d) of the pupils (a) of the section ?1, and the name
// under which the pupils take a row's subject.
inline const QString NotasDeSeccion = QStringLiteral(
    " FROM Alumno a JOIN Alumno_MateriaDetalles d ON d.CodAlumno=a.IDAlumno JOIN Evaluacion e ON "
    "e.CodAlumno_MateriaDetalles=d.IDAlumno_MateriaDetalles AND e.CodNumEvaluacion=?2 ");
inline const QString NombreMateria = QStringLiteral(
    "(SELECT NombreMateria FROM Alumno_Materia m WHERE m.CodMateriaDetalles=d.CodMateriaDetalles LIMIT 1)");

// Runs the query on the database at ruta, with whole numbers bound to its
// '?', and reads every value of every row as text.
inline void LeerFilas(const QString& ruta, const QString& sql, const std::vector<int>& valores)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* consulta = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &consulta, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (size_t i = 0; i < valores.size(); ++i)
        sqlite3_bind_int(consulta, int(i) + 1, valores[i]);
    size_t bytes = 0;
    while (sqlite3_step(consulta) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(consulta); ++c)
            bytes += size_t(sqlite3_column_bytes(consulta, c)) + (sqlite3_column_text(consulta, c) != nullptr);
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(consulta);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

inline void PintarDocumento(const plat::report::Document& documento, const QString& pdf)
{
    QPdfWriter escritor(pdf);
    escritor.setPageSize(QPageSize(QPageSize::A4));
    escritor.setPageOrientation(documento.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    escritor.setPageMargins(QMarginsF());
    escritor.setResolution(1440);   // one unit a twip
    QPainter pintor(&escritor);
    std::vector<QFont> fuentes;
    for (const plat::report::FontSpec& f : documento.fonts)
        fuentes.push_back(plat::report::makeFont(f));
    for (size_t p = 0; p < documento.pages.size(); ++p) {
        if (p > 0)
            escritor.newPage();
        for (const plat::report::DrawOp& op : documento.pages[p].ops) {
            pintor.setPen(QPen(Qt::black, op.width));
            switch (op.kind) {
            case plat::report::DrawOp::Kind::Line:
                pintor.drawLine(op.line);
                break;
            case plat::report::DrawOp::Kind::Box:
                pintor.drawRect(op.rect);
                break;
            default:
                if (op.width > 0)
                    pintor.drawRect(op.rect);
                if (op.text.isEmpty())
                    break;
                pintor.setFont(fuentes[size_t(op.font)]);
                pintor.drawText(op.rect, int(Qt::AlignVCenter) | (op.wrap ? int(Qt::TextWordWrap) : 0), op.text);
                break;
            }
        }
    }
}

// Times the report that pedir asks for, from the click to its PDF, and
// right after it, on the same machine at the same moment, its baseline:
// filas read (?1 the section, ?2 the second evaluation), the pages of that
// very report drawn. The time is the report's; the counters give the
// baseline's and the ratio of the two. A first run is not timed.
inline void MedirConLineaBase(benchmark::State& state, ColegioGrande& colegio, const std::function<void()>& pedir,
                              const QString& filas, int seccion)
{
    colegio.Informe(pedir);
    const QString pdf = colegio.Ruta(QStringLiteral("base.pdf"));
    const plat::report::Document* documento = nullptr;
    MedirConBase(
        state,
        [&] {
            colegio.Olvidar();
            return Cronometrar([&] { documento = &colegio.Informe(pedir); });
        },
        [&] {
            LeerFilas(colegio.Publicacion(), filas, {seccion, sc::evaluacion2});
            PintarDocumento(*documento, pdf);
        });
    state.counters["paginas"] = documento ? double(documento->pages.size()) : 0.0;
}

} // namespace bench
