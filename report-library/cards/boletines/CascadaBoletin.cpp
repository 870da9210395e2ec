/*
 * Drives the cascade of lists in the report-card wizard. The teaching type fills the courses, the
 * course fills the sections, and the section fills the evaluations and the ordinary and final
 * options. The chosen evaluation decides the pupils of the range lists. Each handler reloads the
 * lists below it. The flags blnCargando, blnCargandoEvaluaciones and m_eligiendoSeccion, set
 * through Guarda, keep a handler that runs while another fills lists from doing the same work
 * again. Eleccion gathers the state for the report, and Recordar and ReponerAlumnos carry the
 * chosen evaluation and pupils across a change of course or section.
 */
#include "CascadaBoletin.h"
#include "ArchivoBoletin.h"

#include "ListasUsuario.h"
#include "TextosInforme.h"

#include "db/Database.h"
#include "system/Messages.h"


namespace informes::boletines {

namespace {

// Sets a guard of the cascade for the length of a handler. A handler that
// another one runs clears it on its way out, as the window's handlers do;
// an error that leaves the handler clears it too.
class Guarda {
public:
    // The flag is set to false on exit, not back to its earlier value, and the destructor also
    // runs when an exception leaves the handler.
    explicit Guarda(bool& bandera) : m_bandera(bandera) { m_bandera = true; }
    ~Guarda() { m_bandera = false; }
    Guarda(const Guarda&) = delete;
    Guarda& operator=(const Guarda&) = delete;

private:
    bool& m_bandera;
};

// An empty optional stands for a list without a choice, so callers can tell that apart from any
// key value.
std::optional<qint32> Elegido(const ListaDatos& lista)
{
    return lista.HayEleccion() ? std::optional<qint32>(lista.Dato()) : std::nullopt;
}

} // namespace

CascadaBoletin::CascadaBoletin(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel,
                               plat::db::Connection& conPublicacion, const plat::db::Connection& conInformes)
    : CascadaInforme(conBrumel, idUsuarioBrumel, conPublicacion, conInformes, SinEleccion::Atender)
{
    // Courses and sections start inactive, and TipoClick activates them once a type is chosen.
    cursos.activa = false;
    secciones.activa = false;
}

void CascadaBoletin::Restablecer()
{
    // All three guards are cleared together, so no handler stays blocked by a flag left set.
    blnCargando = false;
    blnCargandoEvaluaciones = false;
    m_eligiendoSeccion = false;
}

void CascadaBoletin::Cargar()
{
    plat::db::Recordset rs = TiposEnsenanzaUsuario(m_conBrumel, m_usuario);
    CargarComboPorClave(Clave::TipoEnsenanza, tipos, rs);
    // With no publication chosen yet, this empties and disables the pupil lists instead of listing
    // pupils.
    ObtenerFiltroAlumnos(false);
}

// ---------------------------------------------------------------------------
// The teacher's choices
// ---------------------------------------------------------------------------

void CascadaBoletin::ElegirClase(bool final) { SeleccionarClase(final); }

void CascadaBoletin::ElegirAlumno(int lista, int indice) { Elegir(alumnos[lista], indice); }

void CascadaBoletin::MarcarRecuperacion(int casilla, bool marcada)
{
    // Only box 1 (only failed pupils) changes who is listed, so only it relists the pupils. Box 0
    // is read only by Eleccion.
    recuperacion[casilla] = marcada;
    if (casilla == 1 && recuperacionVisible)
        ObtenerFiltroAlumnos(false);
}

EleccionBoletin CascadaBoletin::Eleccion()
{
    EleccionBoletin e;
    if (tipos.HayEleccion()) {
        e.tipoEnsenanza = tipos.Dato();
        e.nombreTipoEnsenanza = tipos.Texto();
    }
    e.curso = Elegido(cursos);
    e.seccion = Elegido(secciones);
    e.evaluacion = Elegido(evaluaciones);
    e.finales = finales.marcada;
    // A box hidden by a section without follow-up keeps its tick for when it
    // shows again, but does not act meanwhile.
    e.recuperacion = recuperacionVisible && recuperacion[0];
    e.soloSuspensos = recuperacionVisible && recuperacion[1];
    e.alumnos = ObtenerFiltroAlumnos(true);
    // Index 0 is the entry that CargarComboPorClave inserts with data -1, so only a later index
    // sets a bound of the range.
    if (alumnos[0].Indice() > 0)
        e.desdeAlumno = alumnos[0].Dato();
    if (alumnos[1].Indice() > 0)
        e.hastaAlumno = alumnos[1].Dato();
    e.alfabetico = alfabetico;
    return e;
}

// ---------------------------------------------------------------------------
// The handlers of the lists and options
// ---------------------------------------------------------------------------

void CascadaBoletin::TipoClick()
{
    // These two settings come before the guard check, so they also apply while a load is running.
    finales.activa = true;
    if (tipos.Cantidad() > 0)
        botonesInforme = true;
    if (blnCargando)
        return;
    Guarda guarda(blnCargando);
    if (!tipos.HayEleccion()) {
        cursos.Vaciar();
        cursos.activa = false;
        secciones.Vaciar();
    } else {
        cursos.activa = true;
        secciones.Vaciar();
        // The sections were just emptied, so CargarEvaluaciones loads no evaluations here. It only
        // resets the option states, and for type 1 it clears the final option.
        CargarEvaluaciones();
        plat::db::Recordset rs = CursosUsuario(m_conBrumel, m_usuario, tipos.Dato());
        CargarComboPorClave(Clave::Curso, cursos, rs);
    }
    ObtenerFiltroAlumnos(false);
}

void CascadaBoletin::CursoClick()
{
    // Unlike TipoClick, this handler does not return early when blnCargando is already set.
    Guarda guarda(blnCargando);
    if (!cursos.HayEleccion()) {
        secciones.Vaciar();
        secciones.activa = false;
        CargarEvaluaciones();
        ObtenerFiltroAlumnos(false);
        return;
    }
    // The pupils and the evaluation chosen before are chosen again where
    // the new course's first section lists them.
    const Recordados recordados = Recordar();
    CargarEvaluaciones();
    secciones.activa = true;
    plat::db::Recordset rs =
        SeccionesUsuario(m_conBrumel, m_usuario, tipos.HayEleccion() ? tipos.Dato() : 0, cursos.Dato());
    CargarComboPorClave(Clave::Seccion, secciones, rs);
    ObtenerFiltroAlumnos(false);
    if (recordados.evaluacion)
        SeleccionarPorItemData(evaluaciones, *recordados.evaluacion);
    ReponerAlumnos(recordados);
}

void CascadaBoletin::SeccionClick()
{
    Guarda guarda(blnCargando);
    const Recordados recordados = Recordar();
    {
        // The section's evaluations and its publication come first, so that
        // the pupils are listed once, with the recovery boxes as the section
        // shows them.
        Guarda nueva(m_eligiendoSeccion);
        // While m_eligiendoSeccion is set, EvaluacionClick does not list the pupils.
        // CargarEvaluacionesSeccion also sets blnCargandoEvaluaciones, so the ClaseClick it
        // triggers does not reload the evaluations.
        CargarEvaluacionesSeccion();
        if (recordados.evaluacion)
            SeleccionarPorItemData(evaluaciones, *recordados.evaluacion);
    }
    // The recovery boxes show for a section that follows up recovery grades.
    recuperacionVisible = SeccionConSeguimiento();
    ObtenerFiltroAlumnos(false);
    ReponerAlumnos(recordados);
}

void CascadaBoletin::EvaluacionClick()
{
    ConectarEvaluacion();
    // This is recomputed on every evaluation choice, although the query covers the whole
    // publication.
    materiasAsociadas = HayMateriasAsociadas(m_conPublicacion);
    if (!m_eligiendoSeccion)
        ObtenerFiltroAlumnos(false);
}

void CascadaBoletin::ClaseClick(int indice)
{
    // Index 1 is ordinary and index 0 is final (see SeleccionarClase). Ordinary shows the recovery
    // boxes, while final hides them and unticks both.
    if (indice == 1) {
        recuperacionVisible = true;
    } else {
        recuperacionVisible = false;
        recuperacion[0] = recuperacion[1] = false;
    }
    // Without this check, a SeleccionarClase called from CargarEvaluacionesSeccion would reload
    // the evaluations in the middle of that load.
    if (blnCargandoEvaluaciones)
        return;
    CargarEvaluaciones();
    ObtenerFiltroAlumnos(false);
}

void CascadaBoletin::AlumnoClick(int indice)
{
    ListaDatos& desde = alumnos[0];
    ListaDatos& hasta = alumnos[1];
    // Each list needs its first entry plus at least one pupil before a range can be kept.
    if (blnCargando || desde.Cantidad() < 2 || hasta.Cantidad() < 2)
        return;
    Guarda guarda(blnCargando);
    // The range keeps "Desde" at or before "Hasta" in the order of the names
    // as the lists show them, without regard to case.
    const auto mayor = [](const QString& a, const QString& b) {
        // For example, with Desde on "Zapata, Ana" and Hasta on "abad, Luis", "ZAPATA" compares
        // above "ABAD", so Hasta moves to Desde's index.
        return QString::compare(a.toUpper(), b.toUpper()) > 0;
    };
    if (indice == 0) {
        // Moving Desde back to the first entry pulls Hasta back to it as well.
        if (desde.Indice() == 0)
            Elegir(hasta, 0);
        else if (hasta.Indice() == 0 || (hasta.HayEleccion() && mayor(desde.Texto(), hasta.Texto())))
            Elegir(hasta, desde.Indice());
    } else {
        if (hasta.Indice() == 0) {
            Elegir(desde, 0);
        } else if (desde.Indice() == 0 || (desde.HayEleccion() && mayor(desde.Texto(), hasta.Texto()))) {
            // Hasta's text is looked up in Desde by exact text and the first match wins. When
            // nothing matches, Desde stays as it is.
            for (int i = 0; i < desde.Cantidad(); ++i)
                if (desde.TextoEn(i) == hasta.Texto()) {
                    Elegir(desde, i);
                    break;
                }
        }
    }
}

// ---------------------------------------------------------------------------
// List fillers
// ---------------------------------------------------------------------------

void CascadaBoletin::CargarComboPorClave(Clave clave, ListaDatos& lista, plat::db::Recordset& rs)
{
    lista.Vaciar();
    // An empty recordset disables the list and the report buttons, and leaves nothing chosen.
    if (rs.recordCount() == 0) {
        lista.activa = false;
        botonesInforme = false;
        return;
    }
    lista.activa = true;
    botonesInforme = true;
    // The key column depends on the kind of list, and any kind not named here reads IDAlumno.
    const QString campoClave = clave == Clave::TipoEnsenanza ? QStringLiteral("IDTipoEnsenanza")
                               : clave == Clave::Curso       ? QStringLiteral("IDCurso")
                               : clave == Clave::Seccion     ? QStringLiteral("IDSeccion")
                               : clave == Clave::Evaluacion  ? QStringLiteral("IDNumEvaluacion")
                                                             : QStringLiteral("IDAlumno");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QString texto;
        switch (clave) {
        case Clave::TipoEnsenanza:
            texto = rs.value(QStringLiteral("Nombre")).toString();
            break;
        case Clave::Alumno:
            // For example, Apellido_1 "García", an empty Apellido_2 and Nombre " Ana " give
            // "García, Ana": trimming drops the space left by the missing second surname.
            texto = (rs.value(QStringLiteral("Apellido_1")).toString() + u' '
                     + rs.value(QStringLiteral("Apellido_2")).toString())
                        .trimmed()
                    + QStringLiteral(", ") + rs.value(QStringLiteral("Nombre")).toString().trimmed();
            break;
        default:
            texto = rs.value(QStringLiteral("Descripcion")).toString();
            break;
        }
        lista.Anadir(texto, rs.int32(campoClave));
    }
    if (clave == Clave::Alumno)
        lista.InsertarPrimera(TextoRecurso(114), -1);
    // The first entry is always chosen, and for the pupil lists that is the inserted entry.
    Elegir(lista, 0);
}

void CascadaBoletin::OtraListaClick(ListaDatos& lista)
{
    // Only the two pupil lists have a handler here, and any other list is ignored.
    if (&lista == &alumnos[0])
        AlumnoClick(0);
    else if (&lista == &alumnos[1])
        AlumnoClick(1);
}

void CascadaBoletin::SeleccionarPorItemData(ListaDatos& lista, qint32 dato)
{
    // A value that the list lacks leaves its current choice as it is.
    const int indice = lista.Buscar(dato);
    if (indice >= 0)
        Elegir(lista, indice);
}

void CascadaBoletin::SeleccionarClase(bool final)
{
    finales.marcada = final;
    normales.marcada = !final;
    // Final maps to index 0 and ordinary to index 1, as ClaseClick expects.
    ClaseClick(final ? 0 : 1);
}

void CascadaBoletin::CargarEvaluaciones()
{
    evaluaciones.activa = true;
    finales.activa = true;
    if (secciones.HayEleccion()) {
        FiltroEvaluaciones filtro = Filtro();
        filtro.final = finales.marcada;
        plat::db::Recordset rs = EvaluacionesSeccion(m_conBrumel, filtro);
        // When final is ticked and no final evaluation exists, final is disabled and ordinary is
        // chosen. Through ClaseClick that runs this method again with final unticked, so the
        // recursion stops there.
        if (rs.recordCount() == 0) {
            // No final evaluation: back to the ordinary ones.
            if (finales.marcada) {
                finales.activa = false;
                SeleccionarClase(false);
            }
        } else {
            m_mapa.Cargar(rs);
            CargarComboPorClave(Clave::Evaluacion, evaluaciones, rs);
        }
    }
    // Type 1 has no final option: it is disabled and unticked after every load.
    if (tipos.HayEleccion() && tipos.Dato() == 1) {
        finales.activa = false;
        finales.marcada = false;
    }
}

void CascadaBoletin::CargarEvaluacionesSeccion()
{
    evaluaciones.activa = true;
    finales.activa = true;
    Guarda guarda(blnCargandoEvaluaciones);
    if (secciones.HayEleccion()) {
        plat::db::Recordset rs = EvaluacionesSeccion(m_conBrumel, Filtro());
        // The two filters over one recordset count each kind without a second query.
        rs.setFilter(QStringLiteral("Final=-1"));
        const bool hayFinales = rs.recordCount() > 0;
        rs.setFilter(QStringLiteral("Final=0"));
        const bool hayNormales = rs.recordCount() > 0;
        // Ordinary is preferred when any ordinary evaluation exists, and the filter then stays on
        // Final=0. Otherwise final is chosen and the filter returns to the final rows, so only the
        // chosen kind is loaded.
        if (hayNormales) {
            normales.activa = true;
            SeleccionarClase(false);
            if (!hayFinales)
                finales.activa = false;
        } else {
            normales.activa = false;
            SeleccionarClase(true);
            finales.activa = true;
            rs.setFilter(QStringLiteral("Final=-1"));
        }
        // The same filtered rows feed both the map and the list.
        m_mapa.Cargar(rs);
        CargarComboPorClave(Clave::Evaluacion, evaluaciones, rs);
    }
    if (tipos.HayEleccion() && tipos.Dato() == 1) {
        finales.activa = false;
        finales.marcada = false;
    }
}

CondicionAlumnos CascadaBoletin::ObtenerFiltroAlumnos(bool paraInforme)
{
    // Nothing is read from a publication that no evaluation chose (a user
    // without publications, a section without evaluations of the kind).
    if (!PublicacionElegida()) {
        // A call made for the report leaves the lists untouched and only returns the empty
        // condition.
        if (!paraInforme) {
            for (ListaDatos& lista : alumnos) {
                lista.Vaciar();
                lista.activa = false;
            }
            botonesInforme = false;
        }
        CondicionAlumnos nadie;
        nadie.tipo = CondicionAlumnos::Tipo::Ninguno;
        return nadie;
    }
    const bool soloSuspensos = recuperacionVisible && recuperacion[1];
    const CondicionAlumnos condicion =
        ObtenerCondicionAlumnos(m_conPublicacion, soloSuspensos, Elegido(secciones), Elegido(evaluaciones));
    // When "only failed" matches nobody, the beep and the message are given, but the empty
    // condition is still used.
    if (soloSuspensos && condicion.tipo == CondicionAlumnos::Tipo::Ninguno) {
        plat::sys::beep();
        plat::sys::msgBox(TextoRecurso(3900), plat::sys::Information, TextoRecurso(100));
    }
    if (paraInforme)
        return condicion;

    plat::db::Recordset rs = AlumnosDeCondicion(m_conPublicacion, condicion);
    if (alumnos[0].Cantidad() >= 1 && alumnos[1].Cantidad() >= 1) {
        alumnos[0].Vaciar();
        alumnos[1].Vaciar();
    }
    // A list on which a pupil is chosen keeps its list and its choice.
    for (ListaDatos& lista : alumnos)
        if (lista.Indice() < 1)
            CargarComboPorClave(Clave::Alumno, lista, rs);
    // The report buttons follow whether any pupil matched, overriding what CargarComboPorClave
    // set.
    botonesInforme = rs.recordCount() > 0;
    return condicion;
}

CascadaBoletin::Recordados CascadaBoletin::Recordar() const
{
    Recordados r;
    for (int i = 0; i < 2; ++i)
        if (alumnos[i].Indice() > 0)
            r.alumnos[i] = alumnos[i].Dato();
    r.evaluacion = Elegido(evaluaciones);
    return r;
}

void CascadaBoletin::ReponerAlumnos(const Recordados& r)
{
    for (int i = 0; i < 2; ++i)
        if (r.alumnos[i] && *r.alumnos[i] > 0)
            SeleccionarPorItemData(alumnos[i], *r.alumnos[i]);
}

} // namespace informes::boletines
