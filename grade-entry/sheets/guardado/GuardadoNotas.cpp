#include "GuardadoNotas.h"
#include "ValoresLeidos.h"

#include "AcumulacionObjetivos.h"
#include "BdPublicacion.h"
#include "FilaActualizada.h"
#include "db/GuardaTransaccion.h"

#include "db/Database.h"

namespace brumel {

namespace {

// Every statement says ABORT: a table whose definition resolves its
// conflicts otherwise (UNIQUE ... ON CONFLICT REPLACE or IGNORE) would have
// a save delete other rows or skip its own without a word. A clash fails
// the statement, and the save writes nothing.
const QString Actualizar = QStringLiteral("UPDATE OR ABORT Evaluacion SET ");
const QString DondeFila = QStringLiteral(" WHERE CodNumEvaluacion=? AND CodAlumno_MateriaDetalles=?");
const QString ListaR = QStringLiteral(
    "CodNotaR=?,CodNotaActitudR=?, CodNotaObservacionR=?,CodNotaConceptoR=?,CodNotaProcedimientoR=?");
const QString ListaG = QStringLiteral(
    "CodNota=?,CodNotaActitud=?, CodNotaObservacion=?,CodNotaConcepto=?,CodNotaProcedimiento=?");

// The recovery state the state table writes for a graded item in ordinary
// entry; none when it stays as stored.
std::optional<int> EstadoNuevo(bool aprueba, std::optional<int> estado)
{
    if (aprueba)
        return estado == 0 ? std::nullopt : std::optional<int>(1);
    return !estado || *estado == 1 ? std::optional<int>(2) : std::nullopt;
}

// The assignment of that state, to open a statement's SET list.
const QString& CambioEstado(bool aprueba, std::optional<int> estado)
{
    static const QString cambios[] = {QString(), QStringLiteral("Recuperacion=1,"), QStringLiteral("Recuperacion=2,")};
    return cambios[EstadoNuevo(aprueba, estado).value_or(0)];
}

// The statements that run for nearly every row, built once: that of a
// graded subject or objective in ordinary entry, by the state it writes...
const QString& SentenciaNotas(bool aprueba, std::optional<int> estado)
{
    static const QString sentencias[] = {
        Actualizar + QStringLiteral("Evaluado=-1,") + ListaG + DondeFila,
        Actualizar + QStringLiteral("Recuperacion=1,Evaluado=-1,") + ListaG + DondeFila,
        Actualizar + QStringLiteral("Recuperacion=2,Evaluado=-1,") + ListaG + DondeFila,
    };
    return sentencias[EstadoNuevo(aprueba, estado).value_or(0)];
}

// ...that of one without a grade...
const QString SentenciaSinNota = Actualizar + ListaG + DondeFila;

// ...and that of recovery entry, which marks a row given a recovery grade.
const QString& SentenciaRecuperacion(bool conNota)
{
    static const QString sentencias[] = {
        Actualizar + ListaR + DondeFila,
        Actualizar + QStringLiteral("Recuperacion=3,") + ListaR + DondeFila,
    };
    return sentencias[conNota];
}

} // namespace

void GuardadoNotas::Guardar(const Coleccion<cAlumno>& alumnos)
{
    plat::db::GuardaTransaccion transaccion(m_conexion);
    // What the load read stands while nothing has been written since.
    if (m_leidos && m_leidos->marca.Valida() && m_leidos->marca == MarcaPublicacion::Leer(m_conexion)) {
        m_guardadas = m_leidos->filas;
        for (auto it = m_leidos->aprobados.constBegin(); it != m_leidos->aprobados.constEnd(); ++it)
            m_calificaciones.insert(it.key(), !*it ? Aprobacion::Desconocida
                                              : **it ? Aprobacion::Aprueba
                                                     : Aprobacion::Suspende);
        m_acumula = m_leidos->acumula;
    } else {
        LeerFilasGuardadas(alumnos);
    }
    AcumulacionObjetivos acumulacion(m_conexion, m_eleccion.IDSeccion, m_eleccion.IDEvaluacion);
    for (const cAlumno& alumno : alumnos) {
        EscribirAlumno(alumno);
        if (m_escribirValores)
            for (const cValor& valor : alumno.Valores())
                EscribirValor(valor);
        for (const cMateria& materia : alumno.Materias()) {
            if (!materia.Fct)
                EscribirMateria(materia);
            for (const cObjetivo& objetivo : materia.Objetivos())
                EscribirObjetivo(alumno, materia, objetivo, acumulacion);
        }
    }
    transaccion.Confirmar();
}

void GuardadoNotas::EscribirAlumno(const cAlumno& alumno)
{
    ActualizarFila(m_conexion, QStringLiteral("UPDATE OR ABORT Alumno_NumEvaluacion SET Ausencias=? ,Retrasos=? ,"
                                      "CodNotaObservacion=? WHERE CodAlumno=? AND CodNumEvaluacion=?"),
                       {alumno.Ausencias, alumno.Retrasos, alumno.Observacion, alumno.IDAlumno, m_eleccion.IDEvaluacion});
}

void GuardadoNotas::EscribirValor(const cValor& valor)
{
    const int clave = valor.Alumno_MateriaDetalles;
    if (m_eleccion.ModoRecuperacion) {
        const QString estado = valor.NotaR > 0 ? QStringLiteral("Recuperacion=3,") : QString();
        ActualizarFila(m_conexion, Actualizar + estado
                               + QStringLiteral("CodNotaR=?,CodNotaActitudR=?") + DondeFila,
                           {valor.NotaR, valor.ActitudR, m_eleccion.IDEvaluacion, clave});
        return;
    }
    QString prefijo;
    if (valor.Nota > 0) {
        const bool aprueba = Calificacion(valor.Nota) == Aprobacion::Aprueba;
        prefijo = CambioEstado(aprueba, EstadoGuardado(clave)) + QStringLiteral("Evaluado=-1,");
    }
    // The recovery grades stay as stored, as a subject's do: an ordinary
    // save after a recovery session must not erase them.
    ActualizarFila(m_conexion, Actualizar + prefijo
                           + QStringLiteral("CodNota=?,CodNotaActitud=?") + DondeFila,
                       {valor.Nota, valor.Actitud, m_eleccion.IDEvaluacion, clave});
}

void GuardadoNotas::EscribirMateria(const cMateria& materia)
{
    const int clave = materia.Alumno_MateriaDetalles;
    if (m_eleccion.ModoRecuperacion) {
        EscribirRecuperacion(materia, clave);
        return;
    }
    if (materia.Nota > 0) {
        const bool aprueba = Calificacion(materia.Nota) == Aprobacion::Aprueba;
        EscribirNotas(materia, clave, aprueba, EstadoGuardado(clave));
    } else {
        ActualizarFila(m_conexion, SentenciaSinNota, ValoresG(materia, clave));
    }
}

void GuardadoNotas::EscribirNotas(const CodigosNota& notas, int clave, bool aprueba, std::optional<int> estado)
{
    ActualizarFila(m_conexion, SentenciaNotas(aprueba, estado), ValoresG(notas, clave));
}

void GuardadoNotas::EscribirRecuperacion(const CodigosNota& notas, int clave)
{
    ActualizarFila(m_conexion, SentenciaRecuperacion(notas.NotaR > 0), ValoresR(notas, clave));
}

// The objective's row takes the state its subject's grade gives it; the
// carrying test looks at the objective's own grades.
void GuardadoNotas::EscribirObjetivo(const cAlumno& alumno, const cMateria& materia, const cObjetivo& objetivo,
                                     AcumulacionObjetivos& acumulacion)
{
    const int clave = objetivo.Alumno_MateriaDetalles;
    const auto acumular = [&] { acumulacion.Acumular(alumno.IDAlumno, materia.IDMateria, objetivo.IDObjetivo); };

    if (m_eleccion.ModoRecuperacion) {
        EscribirRecuperacion(objetivo, clave);
        // A subject without grade counts as not passing; an objective whose
        // recovery grade passes is no longer failed. As in ordinary entry, an
        // empty Aprobado of the recovery grade neither passes nor fails.
        if (objetivo.NotaR > 0 && Acumula()
            && !(materia.Nota > 0 && Calificacion(materia.Nota) == Aprobacion::Aprueba)
            && Calificacion(objetivo.NotaR) == Aprobacion::Suspende)
            acumular();
        return;
    }
    if (objetivo.Nota <= 0) {
        ActualizarFila(m_conexion, SentenciaSinNota, ValoresG(objetivo, clave));
        return;
    }

    const bool materiaCalificada = materia.Nota > 0;
    const bool materiaAprueba = materiaCalificada && Calificacion(materia.Nota) == Aprobacion::Aprueba;
    const std::optional<int> estado = EstadoGuardado(clave);
    EscribirNotas(objetivo, clave, materiaAprueba, estado);
    if (materiaAprueba)
        return;

    // A recovery grade already given decides; without one, the objective's
    // own grade must fail and its row have no recovery behind it. An empty
    // Aprobado neither passes nor fails here.
    bool llevar = false;
    if (materiaCalificada) {
        if (Calificacion(objetivo.Nota) != Aprobacion::Suspende || !Acumula())
            return;
        const int notaR = NotaRGuardada(clave);
        llevar = notaR > 0 ? Calificacion(notaR) == Aprobacion::Suspende : estado == 0;
    } else {
        if (!Acumula())
            return;
        const int notaR = NotaRGuardada(clave);
        if (notaR > 0)
            llevar = Calificacion(notaR) == Aprobacion::Suspende;
        else
            llevar = Calificacion(objetivo.Nota) == Aprobacion::Suspende && EstadoGuardado(clave) == 0;
    }
    if (llevar)
        acumular();
}

const QVariantList& GuardadoNotas::ValoresG(const CodigosNota& n, int clave)
{
    return Valores({n.Nota, n.Actitud, n.Observacion, n.Concepto, n.Procedimiento}, clave);
}

const QVariantList& GuardadoNotas::ValoresR(const CodigosNota& n, int clave)
{
    return Valores({n.NotaR, n.ActitudR, n.ObservacionR, n.ConceptoR, n.ProcedimientoR}, clave);
}

// Set in place: a value of the same kind takes the new number without a
// new variant.
const QVariantList& GuardadoNotas::Valores(const std::array<int32_t, 5>& notas, int clave)
{
    const qsizetype n = qsizetype(notas.size());
    m_valores.resize(n + 2);
    for (qsizetype i = 0; i < n; ++i)
        m_valores[i].setValue(notas[std::size_t(i)]);
    m_valores[n].setValue(m_eleccion.IDEvaluacion);
    m_valores[n + 1].setValue(clave);
    return m_valores;
}

GuardadoNotas::Aprobacion GuardadoNotas::Calificacion(int32_t idNota)
{
    const auto it = m_calificaciones.constFind(idNota);
    if (it != m_calificaciones.constEnd())
        return *it;
    plat::db::Recordset rs =
        m_conexion.execute(QStringLiteral("SELECT IDNota, Aprobado FROM Nota WHERE IDNota=?"), {idNota});
    Aprobacion aprobacion = Aprobacion::Desconocida;
    if (rs.recordCount() > 0 && !rs.isNull(QStringLiteral("Aprobado")))
        aprobacion = SiNoLeido(rs, QStringLiteral("Aprobado")) ? Aprobacion::Aprueba : Aprobacion::Suspende;
    m_calificaciones.insert(idNota, aprobacion);
    return aprobacion;
}

// The stored state and recovery grade of the rows whose rules look at them
// (graded items in ordinary entry), as a look-up of each row just before
// its statement would read them: each row is written once, and the
// ordinary statements never write the recovery grade.
void GuardadoNotas::LeerFilasGuardadas(const Coleccion<cAlumno>& alumnos)
{
    m_guardadas.clear();
    if (m_eleccion.ModoRecuperacion)
        return;
    QStringList claves;
    const auto leer = [&](const auto& item) {
        if (item.Nota > 0)
            claves << QString::number(item.Alumno_MateriaDetalles);
    };
    for (const cAlumno& alumno : alumnos) {
        if (m_escribirValores)
            for (const cValor& valor : alumno.Valores())
                leer(valor);
        for (const cMateria& materia : alumno.Materias()) {
            leer(materia);
            for (const cObjetivo& objetivo : materia.Objetivos())
                leer(objetivo);
        }
    }
    plat::db::Recordset rs = m_conexion.execute(
        QStringLiteral("SELECT CodAlumno_MateriaDetalles, Recuperacion, CodNotaR, IDEvaluacion FROM Evaluacion WHERE "
                       "CodNumEvaluacion=? AND CodAlumno_MateriaDetalles IN (SELECT value FROM json_each(?))"),
        {m_eleccion.IDEvaluacion, QLatin1Char('[') + claves.join(QLatin1Char(',')) + QLatin1Char(']')});
    for (; !rs.eof(); rs.moveNext()) {
        const int clave = rs.int32(0);
        if (m_guardadas.contains(clave))
            continue; // the first row, as a look-up gives it
        m_guardadas.insert(clave, EstadoFila{rs.int32OrNull(1), rs.int32(2)});
    }
}

std::optional<int> GuardadoNotas::EstadoGuardado(int clave) const
{
    const auto it = m_guardadas.constFind(clave);
    return it == m_guardadas.constEnd() ? std::nullopt : it->recuperacion;
}

int GuardadoNotas::NotaRGuardada(int clave) const
{
    const auto it = m_guardadas.constFind(clave);
    return it == m_guardadas.constEnd() ? 0 : it->notaR;
}

bool GuardadoNotas::Acumula()
{
    if (!m_acumula)
        m_acumula = SeccionAcumula(m_conexion, m_eleccion.IDSeccion);
    return *m_acumula;
}

} // namespace brumel
