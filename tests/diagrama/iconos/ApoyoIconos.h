#pragma once

// Apoyo de las pruebas del registro y su sincronización: definiciones mínimas en JSON, ids de una
// lista, avisos del registro y captura de las líneas de depuración.

#include "Diagrama/Iconos/RegistroIconos.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string>

namespace ApoyoIconos {

// Definición mínima en JSON; `extra`: claves de más, con su coma delante.
inline std::string definicion(const std::string& id, const std::string& nombre, const std::string& extra = {})
{
    return R"({"id":")" + id + R"(","nombre":")" + nombre + R"(")" + extra +
           R"(,"variantes":[{"id":"off","valor":0,"capas":[{"t":"forma","d":"M0 0L10 10"}]}]})";
}

inline const std::string malformada =
    R"({"id":"rota","variantes":[{"id":"a","capas":[{"t":"forma","d":"M0 0L10 10"},{"t":"forma","d":"M0 0 C1"}]}]})";

inline QStringList ids(const QList<PunteroIcono>& lista)
{
    QStringList r;
    for (const auto& d : lista)
        r.append(d->id());
    return r;
}

class Avisos
{
public:
    explicit Avisos(const RegistroIconos& registro)
    {
        QObject::connect(&registro, &RegistroIconos::cambiado, &_contexto, [this] { ++_veces; });
    }
    int veces() const { return _veces; }

private:
    QObject _contexto;
    int _veces = 0;
};

// Recoge las líneas de depuración, con su componente delante, mientras vive; cada una sigue después al
// manejador que había (el del main de las pruebas, que comprueba los avisos de Qt).
class Captura
{
public:
    Captura() { anterior() = qInstallMessageHandler(&Captura::recibir); }
    ~Captura() { qInstallMessageHandler(anterior()); }
    static QStringList& lineas()
    {
        static QStringList l;
        return l;
    }
    static bool contiene(const QString& texto)
    {
        for (const auto& l : lineas())
            if (l.contains(texto))
                return true;
        return false;
    }

private:
    static QtMessageHandler& anterior()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void recibir(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
    {
        using namespace Qt::StringLiterals;
        lineas() << u"["_s + QString::fromUtf8(contexto.category ? contexto.category : "default") + u"] "_s +
                        mensaje;
        if (anterior())
            anterior()(tipo, contexto, mensaje);
    }
};

inline QStringList textos(std::initializer_list<std::string> lista)
{
    QStringList r;
    for (const auto& t : lista)
        r.append(QString::fromStdString(t));
    return r;
}

} // namespace ApoyoIconos
