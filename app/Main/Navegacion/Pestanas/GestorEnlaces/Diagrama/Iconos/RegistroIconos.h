#pragma once

#include "DefinicionIcono.h"

#include <QHash>

// Registro de las definiciones de iconos (propias y del backend).
// NOTA: versión mínima: quien lo alimenta le da la lista completa.
class RegistroIconos
{
public:
    void fijarDefiniciones(QList<DefinicionIcono> definiciones);
    const QList<DefinicionIcono>& definiciones() const { return _definiciones; }

    // La definición con ese id, o nada. El índice se construye en la primera consulta.
    const DefinicionIcono* porId(const QString& id) const;

private:
    QList<DefinicionIcono> _definiciones;
    mutable QHash<QString, qsizetype> _indice;
    mutable bool _indexado = false;
};
