#pragma once
// One row of the publications list and the keyed collection of them that the
// publications window keeps beside its grid.

#include "IntroduccionNotas.h"

#include <QString>
#include <vector>

namespace brumel {

class cPublicacion {
public:
    // The register id (Publicacion_Usuario.IDPublicacion_Usuario).
    int IdPublicacion() const { return m_idPublicacion; }
    void setIdPublicacion(int v) { m_idPublicacion = v; }
    int IDSeccion() const { return m_idSeccion; }
    void setIDSeccion(int v) { m_idSeccion = v; }
    int IDEvaluacion() const { return m_idEvaluacion; }
    void setIDEvaluacion(int v) { m_idEvaluacion = v; }
    // The publication database's full path in this program folder.
    QString RutaBd() const { return m_rutaBd; }
    void setRutaBd(const QString& v) { m_rutaBd = v; }
    bool Exportada() const { return m_exportada; }
    void setExportada(bool v) { m_exportada = v; }
    // Ordinary grades or grades of pending subjects.
    TipoFilaPublicacion Tipo() const { return m_tipo; }
    void setTipo(TipoFilaPublicacion v) { m_tipo = v; }
    // False for the one row of a publication whose database cannot be
    // listed: it has no section or evaluation, and can only be deleted.
    bool Legible() const { return m_legible; }
    void setLegible(bool v) { m_legible = v; }

    // The item's key in the collection: one list row is one kind of grades
    // of one section and evaluation of one publication, or the one row of a
    // publication that cannot be listed.
    QString Clave() const;

private:
    int m_idPublicacion = 0;
    int m_idSeccion = 0;
    int m_idEvaluacion = 0;
    QString m_rutaBd;
    bool m_exportada = false;
    TipoFilaPublicacion m_tipo = TipoFilaPublicacion::Normal;
    bool m_legible = true;
};

// "C<publication>-<section>-<evaluation>" followed by N (ordinary) or P
// (pending); "C<publication>" for a publication that cannot be listed.
QString ClavePublicacion(TipoFilaPublicacion tipo, int idPublicacion, int idSeccion, int idEvaluacion);

// Items by key, in the order they were added. Keys compare exactly.
class ColeccionPublicaciones {
public:
    int Count() const { return int(m_items.size()); }
    bool Contiene(const QString& clave) const;
    // Raises error 457 when the key is taken.
    void Add(const cPublicacion& item);
    // Raises error 5 when no item has the key.
    const cPublicacion& Item(const QString& clave) const;
    cPublicacion& Item(const QString& clave);
    void Remove(const QString& clave);
    void Clear() { m_items.clear(); }

    std::vector<cPublicacion>::const_iterator begin() const { return m_items.begin(); }
    std::vector<cPublicacion>::const_iterator end() const { return m_items.end(); }
    std::vector<cPublicacion>::iterator begin() { return m_items.begin(); }
    std::vector<cPublicacion>::iterator end() { return m_items.end(); }

private:
    std::vector<cPublicacion> m_items;
};

} // namespace brumel
