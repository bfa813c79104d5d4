#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

// Antes de enviar archivos a la papelera o de borrar carpetas, el aviso de los códigos QR que los usan: da
// verdadero si ninguno los usa o el usuario decide seguir. Mientras los códigos QR no existen, ninguno los
// usa.
struct ObjetosQr
{
    QList<qint64> archivos;
    QStringList carpetas;
};

inline QCoro::Task<bool> confirmarBorradoConQr(QWidget* /*contexto*/, ObjetosQr /*objetos*/)
{
    co_return true;
}
