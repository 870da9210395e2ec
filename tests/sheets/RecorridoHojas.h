#pragma once
// What the tests that go through every kind of sheet share: a sheet of any
// class opened as its selection window opens it, its list and grade grid
// found by name, and every grade row of the publication, to tell which rows
// a save changed.

#include "EleccionNotas.h"
#include "HojaAlumnos.h"

#include "db/Database.h"
#include "grid/GradeGrid.h"

#include <QComboBox>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>

// Texts as a failure shows them.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace recorrido {

// Makes a sheet of some class for a choice.
using CrearHoja = std::function<std::unique_ptr<brumel::HojaAlumnos>(const brumel::EleccionNotas&)>;
template <class Hoja>
std::unique_ptr<brumel::HojaAlumnos> crear(const brumel::EleccionNotas& e)
{
    return std::make_unique<Hoja>(e);
}

// A sheet of some class, for an evaluation, shown on an entry of its list:
// the pupil whose subjects show, or the subject whose pupils show.
struct HojaEnEntrada {
    const char* nombre;
    CrearHoja crear;
    int evaluacion;
    QString entrada;
};

// Titles and loads the sheet for the choice, as its selection window does,
// and shows it; false when it had nothing to grade.
inline bool mostrarHoja(brumel::HojaAlumnos& hoja, const brumel::EleccionNotas& e)
{
    hoja.setTitulo(e.Titulo());
    if (!hoja.Cargar())
        return false;
    hoja.show();
    hoja.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&hoja));
    return true;
}

// The sheet made for the choice, loaded and shown; none when it had nothing
// to grade.
inline std::unique_ptr<brumel::HojaAlumnos> abrirHoja(const CrearHoja& crear, const brumel::EleccionNotas& e)
{
    std::unique_ptr<brumel::HojaAlumnos> hoja = crear(e);
    return mostrarHoja(*hoja, e) ? std::move(hoja) : nullptr;
}

// The list the sheet moves through: its pupils or its subjects.
inline QComboBox* listaHoja(brumel::HojaAlumnos& h)
{
    auto* l = h.findChild<QComboBox*>("cboAlumnos");
    return l ? l : h.findChild<QComboBox*>("cboMaterias");
}
inline plat::grid::GradeGrid* notasHoja(brumel::HojaAlumnos& h)
{
    return h.findChild<plat::grid::GradeGrid*>("qfgNotasAlumno");
}

// Every grade, decision and count of the publication, by table and row id.
using Foto = std::map<QString, QStringList>;

inline Foto foto(plat::db::Connection& conexion)
{
    Foto m;
    for (const char* tabla :
         {"Evaluacion", "EvaluacionActa", "EvaluacionPte", "EvaluacionActaPte", "Alumno_NumEvaluacion"})
        for (plat::db::Recordset rs = conexion.execute(QStringLiteral("SELECT * FROM ") + tabla); !rs.eof();
             rs.moveNext()) {
            QStringList valores;
            for (int i = 0; i < rs.fieldCount(); ++i)
                valores << rs.value(i).toString();
            m[QString::fromLatin1(tabla) + u':' + valores.first()] = valores;
        }
    return m;
}

// The rows whose values differ, by table and id.
inline QStringList cambiadas(const Foto& antes, const Foto& despues)
{
    QStringList l;
    for (const auto& [clave, valores] : despues) {
        auto it = antes.find(clave);
        if (it == antes.end() || it->second != valores)
            l << clave;
    }
    for (const auto& [clave, valores] : antes)
        if (!despues.count(clave))
            l << clave;
    return l;
}

} // namespace recorrido
