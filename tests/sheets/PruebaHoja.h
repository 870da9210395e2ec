#pragma once
// Base fixture of the ordinary grade sheet's tests: the publication of
// PruebaSeleccion, the choice a selection window would hand the sheet, and
// quick reads of the grade rows the tests check.

#include "PruebaSeleccion.h"

#include <QFile>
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
        const char* nombre = evaluacion == ids::evaluacion1 ? "1ª Evaluación" : "2ª Evaluación";
        brumel::EleccionNotas e = eleccionSegundoEso(usuario, seccion, evaluacion, nombre);
        e.ModoRecuperacion = recuperacion;
        return e;
    }

    // A fresh copy of the demo publication, for a case that must not see the last.
    void nuevaPublicacion()
    {
        brumel::denBrumel::instancia().conNotas().close();
        ASSERT_TRUE(QFile::remove(publicacion()));
        fixtures::PublicationOptions opciones;
        opciones.bachillerato = true;
        fixtures::createPublication(publicacion(), opciones);
        conNotas().open();
    }

    // The message a sheet with nothing to grade shows, alone.
    void esperarSinAlumnos()
    {
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text,
                  "La sección seleccionada no tiene alumnos o materias en los que introducir notas");
        EXPECT_EQ(script.messages[0].icon(), plat::sys::Information);
        EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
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
