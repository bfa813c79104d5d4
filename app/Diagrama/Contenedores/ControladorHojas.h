#pragma once

#include "Plataforma/Toolkit/Notificador.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ElementoContenedor;

// Hoja elegida de cada contenedor (por id), la que se veía antes del último cambio y las visibles de
// la última revisión. Lo tiene el visor toda su vida (sobrevive a los cambios de pantalla); avisa de
// cada cambio de hoja.
class ControladorHojas : public Notificador
{
    Q_OBJECT
public:
    explicit ControladorHojas(QObject* padre = nullptr) : Notificador(padre) {}

    // La hoja elegida; 0 si no se eligió ninguna.
    int activa(const QString& contenedor) const { return _activa.value(contenedor, 0); }
    // La que se veía antes del último cambio, o la activa si no hubo ninguno.
    int anterior(const QString& contenedor) const;
    // Con la hoja ya activa no hace nada.
    void elegir(const QString& contenedor, int hoja);
    // Tras quitar hojas: con la activa fuera de las `n`, pasa a la última y olvida la anterior.
    void ajustar(const QString& contenedor, int n);
    // Guarda las visibles; una hoja que acaba de hacerse visible y cuya condición lleva «ir a ella»
    // se elige tras el fotograma en curso (la primera de la lista; nunca en la primera revisión).
    void revisar(const ElementoContenedor& contenedor, const QList<int>& visibles);
    // La hoja que `revisar` eligió para después del fotograma, si la hay (para las pruebas).
    std::optional<int> pendiente(const QString& contenedor) const;

private:
    QHash<QString, int> _activa;
    QHash<QString, int> _anterior;
    QHash<QString, QSet<int>> _visibles;
    QHash<QString, int> _pendientes;
};
