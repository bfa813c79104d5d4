#include "EntregaEnlaces.h"

#include <QCoreApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

EntregaEnlaces::EntregaEnlaces(const QStringList& argumentos, QObject* padre) : QObject(padre)
{
    for (const QString& argumento : argumentos) {
        if (pareceEnlace(argumento))
            _pendientes << argumento;
    }
}

EntregaEnlaces& EntregaEnlaces::instancia()
{
    static EntregaEnlaces* unica = new EntregaEnlaces(QCoreApplication::arguments().mid(1), qApp);
    return *unica;
}

bool EntregaEnlaces::pareceEnlace(const QString& argumento)
{
    const qsizetype separador = argumento.indexOf(u"://"_s);
    return separador > 0 && !argumento.startsWith(u'-');
}

void EntregaEnlaces::suscribir(QObject* contexto, AlEnlace alEnlace, AlFallo alFallo)
{
    _suscriptores.append(Suscriptor{contexto, std::move(alEnlace), std::move(alFallo)});
    if (!_pendientes.isEmpty())
        QTimer::singleShot(0, this, [this] { vaciarPendientes(); });
}

void EntregaEnlaces::entregar(const QString& texto)
{
    _pendientes << texto;
    vaciarPendientes();
}

void EntregaEnlaces::vaciarPendientes()
{
    _suscriptores.removeIf([](const Suscriptor& s) { return !s.contexto; });
    if (_suscriptores.isEmpty())
        return;
    const QStringList textos = std::exchange(_pendientes, {});
    for (const QString& texto : textos)
        repartir(texto);
}

void EntregaEnlaces::repartir(const QString& texto)
{
    const QUrl url(texto, QUrl::StrictMode);
    // Copia: un suscriptor puede suscribir a otro mientras se reparte.
    const auto suscriptores = _suscriptores;
    for (const Suscriptor& s : suscriptores) {
        if (!s.contexto)
            continue;
        if (url.isValid() && !url.scheme().isEmpty()) {
            if (s.alEnlace)
                s.alEnlace(url);
        } else if (s.alFallo) {
            s.alFallo(u"enlace no válido: "_s % texto);
        }
    }
}
