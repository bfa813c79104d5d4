#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"

#include "Plataforma/Toolkit/Notificador.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <optional>

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroIconos)

    // Registro de las definiciones de iconos: las integradas en orden de catálogo, cada una sustituida por
    // la del backend con su id, y detrás las del backend con ids nuevos. Avisa (`cambiado`) cuando cambian.
    class APP_EXPORT RegistroIconos : public Notificador
{
    Q_OBJECT
public:
    explicit RegistroIconos(QList<PunteroIcono> integrados, QObject* padre = nullptr);

    // El de la aplicación, sobre `iconosIntegrados`.
    static RegistroIconos& instancia();

    const QList<PunteroIcono>& integrados() const { return _integrados; }
    // Lista combinada; se construye en el primer uso tras cada cambio.
    const QList<PunteroIcono>& todos() const;
    // La definición con ese id en `todos` (si se repite, la última), o nada.
    PunteroIcono porId(const QString& id) const;

    // Sustituye las definiciones del backend por las de estos textos JSON, una por texto. Las que no se
    // leen se omiten; una igual (mismo texto normalizado) a la anterior con su id conserva el objeto
    // anterior. Solo avisa si algo cambió.
    void aplicar(const QStringList& textos);

private:
    struct Entrada
    {
        QString texto;
        PunteroIcono definicion;
        // La que entra en `todos`: la misma, o su copia con los puertos de la integrada si no tiene.
        PunteroIcono combinada;
    };

    const QHash<QString, std::pair<QString, PunteroIcono>>& integradosPorId() const;

    QList<PunteroIcono> _integrados;
    QList<Entrada> _entradas;
    mutable std::optional<QHash<QString, std::pair<QString, PunteroIcono>>> _integradosPorId;
    mutable std::optional<QList<PunteroIcono>> _todos;
    mutable std::optional<QHash<QString, PunteroIcono>> _porId;
};
