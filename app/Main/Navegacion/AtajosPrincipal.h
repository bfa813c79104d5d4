#pragma once

#include "app_export.h"

#include <QObject>

#include <vector>

class QShortcut;
class QWidget;

// Los atajos de teclado de la pantalla principal, activos en ella y en sus hijos: Ctrl+F pide buscar,
// F5 y Ctrl+R refrescar (en el bus de atajos), y Ctrl+1…8 van a las ocho primeras pestañas.
class APP_EXPORT AtajosPrincipal : public QObject
{
    Q_OBJECT
public:
    explicit AtajosPrincipal(QWidget* pantalla);

    // Los atajos para `pestanas` pestañas (sustituyen a los de antes).
    void poner(int pestanas);

signals:
    void navegar(int indice);

private:
    QWidget* _pantalla;
    std::vector<QShortcut*> _atajos;
};
