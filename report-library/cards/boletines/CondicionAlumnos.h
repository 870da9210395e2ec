#pragma once
// Which pupils the report cards cover: every pupil of the chosen section,
// or, with "Recuperación solo suspensos", only those who failed a subject in
// the chosen evaluation. The same condition lists the pupils in the
// wizard's range lists and selects the pupils of the report.

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace plat::db {
class Connection;
class Recordset;
} // namespace plat::db

namespace informes::boletines {

struct CondicionAlumnos {
    enum class Tipo {
        Todos,     // no section chosen: every pupil of the publication
        Seccion,   // the pupils of a section
        Lista,     // the pupils of a list (those who failed)
        Ninguno,   // nobody: "solo suspensos" and no pupil failed
    };
    Tipo tipo = Tipo::Todos;
    qint32 seccion = 0;
    QList<qint32> alumnos;

    // The condition on the table Alumno, with a '?' for each of Valores();
    // empty for every pupil.
    QString Sql() const;
    QVariantList Valores() const;
};

// The condition of the choice. With soloSuspensos, the pupils of the section
// with a failing ordinary grade (codNota) in the evaluation, in the order
// the database gives them; nobody when none failed or when no section or
// evaluation is chosen. Otherwise the section, or every pupil without one.
CondicionAlumnos ObtenerCondicionAlumnos(plat::db::Connection& conPublicacion, bool soloSuspensos,
                                         std::optional<qint32> seccion, std::optional<qint32> evaluacion);

// The pupils of a condition as the range lists show them: surnames, name
// and id, by first surname, second surname and name.
plat::db::Recordset AlumnosDeCondicion(plat::db::Connection& conPublicacion, const CondicionAlumnos& condicion);

} // namespace informes::boletines
