/*
 * Turns the wizard's choice into a pupil condition and runs it. ObtenerCondicionAlumnos decides
 * the kind, reading the failed pupils when asked. Sql and Valores render that kind as a WHERE
 * fragment and its bound values, which must agree in count and order of placeholders.
 * AlumnosDeCondicion lists the pupils the condition covers.
 */
#include "CondicionAlumnos.h"

#include "OrdenAlfabetico.h"

#include "db/Database.h"

namespace informes::boletines {

QString CondicionAlumnos::Sql() const
{
    switch (tipo) {
    case Tipo::Todos:
        return {};
    case Tipo::Seccion:
        return QStringLiteral("Alumno.codSeccion=?");
    case Tipo::Lista: {
        QStringList marcas;
        for (qsizetype i = 0; i < alumnos.size(); ++i)
            marcas << QStringLiteral("?");
        // One '?' per id: three ids give "Alumno.IDAlumno IN (?,?,?)", and Valores yields the same
        // three ids in the same order.
        return QStringLiteral("Alumno.IDAlumno IN (%1)").arg(marcas.join(u','));
    }
    case Tipo::Ninguno:
        break;
    }
    // Ninguno ends here with a condition no row meets, so a query selects nobody instead of every
    // pupil.
    return QStringLiteral("1=0");
}

QVariantList CondicionAlumnos::Valores() const
{
    QVariantList valores;
    if (tipo == Tipo::Seccion)
        valores << seccion;
    else if (tipo == Tipo::Lista)
        for (qint32 id : alumnos)
            valores << id;
    return valores;
}

CondicionAlumnos ObtenerCondicionAlumnos(plat::db::Connection& conPublicacion, bool soloSuspensos,
                                         std::optional<qint32> seccion, std::optional<qint32> evaluacion)
{
    CondicionAlumnos condicion;
    if (!soloSuspensos) {
        if (seccion) {
            condicion.tipo = CondicionAlumnos::Tipo::Seccion;
            condicion.seccion = *seccion;
        }
        return condicion;
    }
    // With soloSuspensos the default is nobody, and without a section or an evaluation nothing is
    // read at all.
    condicion.tipo = CondicionAlumnos::Tipo::Ninguno;
    if (!seccion || !evaluacion)
        return condicion;
    // A grade row without a grade does not count, nor does a recovery grade.
    plat::db::Recordset rs = conPublicacion.execute(
        QStringLiteral("SELECT DISTINCT IDAlumno FROM Alumno INNER JOIN (Alumno_MateriaDetalles INNER JOIN "
                       "(Evaluacion LEFT JOIN Nota ON Evaluacion.codNota=Nota.IDNota) ON "
                       "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=Evaluacion.codAlumno_MateriaDetalles) ON "
                       "Alumno.IDAlumno=Alumno_MateriaDetalles.codAlumno WHERE Alumno.codSeccion=? AND "
                       "Nota.Aprobado=0 AND Evaluacion.codNumEvaluacion=?"),
        {*seccion, *evaluacion});
    for (; !rs.eof(); rs.moveNext())
        condicion.alumnos << rs.int32(0);
    // An empty result stays Ninguno, so Sql gives "1=0" instead of an IN list with no members.
    if (!condicion.alumnos.isEmpty())
        condicion.tipo = CondicionAlumnos::Tipo::Lista;
    return condicion;
}

plat::db::Recordset AlumnosDeCondicion(plat::db::Connection& conPublicacion, const CondicionAlumnos& condicion)
{
    QString sql = QStringLiteral("SELECT Alumno.Apellido_1, Alumno.Apellido_2, Alumno.Nombre, Alumno.IDAlumno FROM Alumno");
    const QString donde = condicion.Sql();
    if (!donde.isEmpty())
        sql += QStringLiteral(" WHERE ") + donde;
    sql += QStringLiteral(" ORDER BY ") + EnOrdenAlfabetico(QStringLiteral("Apellido_1")) + u','
           + EnOrdenAlfabetico(QStringLiteral("Apellido_2")) + u',' + EnOrdenAlfabetico(QStringLiteral("Nombre"));
    return conPublicacion.execute(sql, condicion.Valores());
}

} // namespace informes::boletines
