/*
 * Maps a teaching type and an evaluation kind to one of seven report file names through a nine-row
 * table, and lists those seven names.
 */
#include "ArchivoMaterias.h"

namespace informes::materias {

namespace {

const char* const Infantil = "Informe de Infantil, BUP, COU, FP por materias.rpt";
const char* const Primaria = "Informe de Primaria por materias.rpt";
const char* const Eso = "Informe de ESO por materias.rpt";
const char* const Bachillerato = "Informe de Bachillerato, CFGM, CFGS por materias.rpt";
const char* const PrimariaFinal = "Informe de Primaria, ESO por materias Final.rpt";
const char* const EsoFinal = "Informe de ESO, BUP, COU, FP por materias Final.rpt";
const char* const BachilleratoFinal = "Informe de Bachillerato, CFGM, CFGS por materias Final.rpt";

// Holds the file for an ordinary evaluation and the file for a final one.
struct Archivos {
    const char* ordinaria;
    const char* final;
};

// By teaching type 1 to 9.
constexpr Archivos PorTipo[] = {
    {Infantil, Infantil},         {Primaria, PrimariaFinal},         {Eso, EsoFinal},
    {Bachillerato, BachilleratoFinal}, {Bachillerato, BachilleratoFinal}, {Infantil, EsoFinal},
    {Infantil, EsoFinal},         {Infantil, EsoFinal},              {Bachillerato, BachilleratoFinal},
};

} // namespace

QString ArchivoInformeMaterias(qint32 tipoEnsenanza, bool final)
{
    // Checked first because the table is indexed by type minus one, so 0 or 10 would read outside
    // it.
    if (tipoEnsenanza < 1 || tipoEnsenanza > 9)
        return {};
    const Archivos& a = PorTipo[tipoEnsenanza - 1];
    // Type 6, for example, prints with the Infantil file when the evaluation is ordinary and with
    // the ESO final file when it is final.
    return QString::fromUtf8(final ? a.final : a.ordinaria);
}

QStringList NombresInformesMaterias()
{
    QStringList nombres;
    // Each file appears once here, though the table repeats several of them.
    for (const char* n : {Infantil, Primaria, Eso, Bachillerato, PrimariaFinal, EsoFinal, BachilleratoFinal})
        nombres << QString::fromUtf8(n);
    return nombres;
}

} // namespace informes::materias
