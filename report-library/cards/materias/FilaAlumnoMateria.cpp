/*
 * Builds a pupil's line of the report by subject. The line carries the pupil's label from roll
 * number, surnames and name, and the texts of his grade ids looked up in the publication's grades.
 * It also carries an optional recovery mark, the support measure and the promotion text, and the
 * builder counts grades that have no text.
 */
#include "FilaAlumnoMateria.h"

#include "TextosInforme.h"
#include "comun/MedidasApoyo.h"
#include "comun/NotasPublicacion.h"

#include <QStringList>

namespace informes::materias {

namespace {

// "Si" (1) and "No" (2); any other decision, and none, print nothing.
QString TextoPromocion(std::optional<qint32> promocion)
{
    if (!promocion)
        return {};
    switch (*promocion) {
    case 1: return TextoRecurso(3904);
    case 2: return TextoRecurso(3905);
    default: return {};
    }
}

// Null gives empty text; other values are trimmed, so a part made only of blanks counts as absent.
QString Parte(const QVariant& valor) { return valor.isNull() ? QString() : valor.toString().trimmed(); }

} // namespace

QString TextoAlumno(const AlumnoInforme& alumno)
{
    QStringList apellidos;
    for (const QVariant& a : {alumno.apellido1, alumno.apellido2})
        if (!Parte(a).isEmpty())
            apellidos << Parte(a);
    // Roll "7", surnames "A" and Null, and name "C" give "7 A, C"; a name "C" alone gives "C".
    QString texto = Parte(alumno.orden);
    if (!texto.isEmpty() && !apellidos.isEmpty())
        texto += u' ';
    texto += apellidos.join(u' ');
    const QString nombre = Parte(alumno.nombre);
    if (!nombre.isEmpty())
        texto += (texto.isEmpty() ? QString() : QStringLiteral(", ")) + nombre;
    return texto;
}

FilasAlumnoMateria::FilasAlumnoMateria(const NotasPublicacion& notas, bool soloSuspensos,
                                       std::function<bool(qint32, qint32)> tieneFila)
    : m_notas(notas), m_soloSuspensos(soloSuspensos), m_tieneFila(std::move(tieneFila))
{
}

QString FilasAlumnoMateria::Descripcion(std::optional<qint32> codigo)
{
    // Only a stored 0 is skipped without being counted; Null, and any id missing from the grades,
    // count as lines without text.
    if (codigo == 0)
        return {};
    const NotaPublicacion* nota = codigo ? m_notas.Buscar(*codigo) : nullptr;
    if (!nota) {
        ++m_sinDescripcion;
        return {};
    }
    return nota->descripcion;
}

bool FilasAlumnoMateria::Aprobado(std::optional<qint32> codigo) const
{
    const NotaPublicacion* nota = codigo ? m_notas.Buscar(*codigo) : nullptr;
    return nota && nota->aprobado;
}

std::optional<FilaMateria> FilasAlumnoMateria::GenerarFilaAlumno(qint32 posicion, qint32 contador,
                                                                 const MateriaInforme& materia,
                                                                 const AlumnoInforme& alumno, const NotasAlumno* notas)
{
    // tieneFila is asked only for a pupil with no graded row, because the condition stops early
    // when notas is set.
    if (!notas && !m_tieneFila(alumno.id, materia.id))
        return std::nullopt;

    FilaMateria fila;
    fila.idEvaluacion = contador;
    fila.tipoMateria = materia.tipo;
    fila.codBoletin = posicion;
    fila.alumno = TextoAlumno(alumno);
    fila.materia = materia.nombre;
    fila.promocion = TextoPromocion(alumno.promocion);
    if (notas) {
        fila.nota = Descripcion(notas->nota);
        // The recovery mark is looked at only in recovery-only reports and only for a recovery id
        // other than 0. An unknown id is counted, a passing grade appends " (+)", and a failing
        // one adds nothing.
        if (m_soloSuspensos && notas->recuperacion && *notas->recuperacion != 0) {
            if (!m_notas.Buscar(*notas->recuperacion))
                ++m_sinDescripcion;
            else if (Aprobado(notas->recuperacion))
                fila.nota += QStringLiteral(" (+)");
        }
        fila.concepto = Descripcion(notas->concepto);
        fila.procedimiento = Descripcion(notas->procedimiento);
        fila.actitud = Descripcion(notas->actitud);
        fila.observacion = Descripcion(notas->observacion);
        fila.medida = TextoMedida(notas->medida);
    }
    return fila;
}

} // namespace informes::materias
