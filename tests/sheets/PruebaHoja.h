#pragma once
// Base fixture of the ordinary grade sheet's tests: the publication of
// PruebaSeleccion, the choice a selection window would hand the sheet, and
// quick reads of the grade rows the tests check.

#include "PruebaSeleccion.h"

#include "EleccionNotas.h"

#include <QVariant>
#include <ostream>

// Values read from the publication, as a failure shows them.
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isNull() ? std::string("Null") : v.toString().toStdString());
}

class PruebaHoja : public PruebaSeleccion {
protected:
    // 2º ESO of the ESO teaching type, in the section and evaluation given,
    // for the teacher with that central user code.
    static brumel::EleccionNotas eleccion(int usuario, int seccion = ids::seccion2EsoA,
                                          int evaluacion = ids::evaluacion1, bool recuperacion = false)
    {
        brumel::EleccionNotas e;
        e.IDTipoEnsenanza = ids::eso;
        e.IDCurso = ids::curso2Eso;
        e.IDSeccion = seccion;
        e.IDEvaluacion = evaluacion;
        e.TipoEnsenanza = "Educación Secundaria Obligatoria";
        e.Curso = "2º ESO";
        e.Seccion = seccion == ids::seccion2EsoA ? "2º ESO A" : "2º ESO B";
        e.Evaluacion = evaluacion == ids::evaluacion1 ? "1ª Evaluación" : "2ª Evaluación";
        e.ModoRecuperacion = recuperacion;
        e.IdUsuarioOriginal = usuario;
        e.IDPersonalUsuario = brumel::IDPersonalDeUsuario(conNotas(), usuario);
        return e;
    }

    static void sql(const QString& sentencia, const QVariantList& valores = {})
    {
        conNotas().execute(sentencia, valores);
    }
    // One column of the first row a query gives; a null value when none.
    static QVariant leer(const QString& consulta, const QVariantList& valores = {})
    {
        plat::db::Recordset rs = conNotas().execute(consulta, valores);
        return rs.recordCount() > 0 ? rs.value(0) : QVariant();
    }
    static int contar(const QString& desde, const QVariantList& valores = {})
    {
        return leer("SELECT COUNT(*) FROM " + desde, valores).toInt();
    }
    // A column of a pupil-subject row's grade row in an evaluation.
    static QVariant evaluacion(int alumnoMateria, const char* columna, int numEvaluacion = ids::evaluacion1)
    {
        return leer(QString("SELECT %1 FROM Evaluacion WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=?")
                        .arg(QLatin1String(columna)),
                    {alumnoMateria, numEvaluacion});
    }
};
