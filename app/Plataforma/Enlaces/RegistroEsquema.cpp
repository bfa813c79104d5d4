#include "RegistroEsquema.h"

#include "Plataforma/Toolkit/ConLimite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <QCoroProcess>

using namespace Qt::StringLiterals;

namespace RegistroEsquemaInterno {

const QString programaXdgMime = u"xdg-mime"_s;

// Las esperas de QCoro van sin límite propio: los límites corren con `conLimite` en el reloj del proyecto.
constexpr std::chrono::milliseconds sinLimite{-1};
constexpr std::chrono::milliseconds limiteArranque{10000};
constexpr std::chrono::milliseconds limiteFin{30000};

// Un valor de una entrada .desktop no puede llevar saltos de línea ni otros caracteres de control.
bool tieneControl(const QString& texto)
{
    for (const QChar c : texto) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString carpeta(const RegistroEsquema::Ajustes& ajustes)
{
    if (!ajustes.carpetaAplicaciones.isEmpty())
        return ajustes.carpetaAplicaciones;
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

} // namespace RegistroEsquemaInterno

QString RegistroEsquema::nombreEntrada(const QString& esquema)
{
    return esquema % u".desktop"_s;
}

QString RegistroEsquema::tipoMime(const QString& esquema)
{
    return u"x-scheme-handler/"_s % esquema;
}

QStringList RegistroEsquema::argumentosConsulta(const QString& esquema)
{
    return {u"query"_s, u"default"_s, tipoMime(esquema)};
}

QStringList RegistroEsquema::argumentosElegir(const QString& esquema)
{
    return {u"default"_s, nombreEntrada(esquema), tipoMime(esquema)};
}

Resultado<QString, RegistroEsquema::Error> RegistroEsquema::lineaExec(const QString& ejecutable)
{
    if (ejecutable.isEmpty() || RegistroEsquemaInterno::tieneControl(ejecutable))
        return Error{u"la ruta del programa no cabe en una entrada de escritorio: "_s % ejecutable};
    // Sin caracteres reservados la ruta va tal cual (xdg-mime solo entiende esa forma); si no, entre
    // comillas, donde se escapan " ` $ y \ con \. El % se dobla siempre.
    static const QString reservados = u" \t\n\"'\\><~|&;$*?#()`"_s;
    bool citar = false;
    for (const QChar c : ejecutable)
        citar = citar || reservados.contains(c);
    QString citado;
    for (const QChar c : ejecutable) {
        if (citar && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            citado += u'\\';
        if (c == u'%')
            citado += u'%';
        citado += c;
    }
    QString valor = citar ? QString(u"\""_s % citado % u"\" %u"_s) : QString(citado % u" %u"_s);
    // Después, la regla de escape de los valores de texto: \ se escribe \\.
    valor.replace(u"\\"_s, u"\\\\"_s);
    return valor;
}

Resultado<QString, RegistroEsquema::Error> RegistroEsquema::contenidoEntrada(const Ajustes& ajustes)
{
    auto exec = lineaExec(ajustes.ejecutable);
    if (!exec)
        return exec;
    QString contenido = u"[Desktop Entry]\n"_s
                        u"Type=Application\n"_s %
                        u"Name="_s % ajustes.nombre % u"\n"_s % u"Exec="_s % exec.valor() % u"\n"_s;
    if (!ajustes.icono.isEmpty() && !RegistroEsquemaInterno::tieneControl(ajustes.icono))
        contenido += u"Icon="_s % QString(ajustes.icono).replace(u"\\"_s, u"\\\\"_s) % u"\n"_s;
    contenido += u"Terminal=false\n"_s
                 u"NoDisplay=true\n"_s %
                 u"MimeType="_s % tipoMime(ajustes.esquema) % u";\n"_s;
    return contenido;
}

QCoro::Task<Resultado<RegistroEsquema::Salida, RegistroEsquema::Error>>
RegistroEsquema::ejecutar(QString programa, QStringList argumentos)
{
    // Sin el programa, QProcess no avisaría hasta agotar la espera de arranque.
    const QString ruta = QDir::isAbsolutePath(programa) ? programa : QStandardPaths::findExecutable(programa);
    if (ruta.isEmpty())
        co_return Error{u"no se pudo ejecutar "_s % programa % u": no se encuentra el programa"_s};
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::SeparateChannels);
    proceso.setStandardInputFile(QProcess::nullDevice());
    const bool arranco = (co_await conLimite(qCoro(proceso).start(ruta, argumentos, QIODevice::ReadOnly,
                                                                  RegistroEsquemaInterno::sinLimite),
                                             RegistroEsquemaInterno::limiteArranque))
                             .value_or(false);
    if (!arranco)
        co_return Error{u"no se pudo ejecutar "_s % programa % u": "_s % proceso.errorString()};
    const bool termino =
        (co_await conLimite(qCoro(proceso).waitForFinished(RegistroEsquemaInterno::sinLimite),
                            RegistroEsquemaInterno::limiteFin))
            .value_or(false);
    if (!termino) {
        proceso.kill();
        proceso.waitForFinished(1000);
        co_return Error{programa % u" no terminó: "_s % proceso.errorString()};
    }
    if (proceso.exitStatus() != QProcess::NormalExit)
        co_return Error{programa % u" terminó de forma anómala"_s};
    co_return Salida{proceso.exitCode(), proceso.readAllStandardOutput()};
}

// Reanuda tras cada orden en el hilo de la interfaz; no toca estado compartido.
QCoro::Task<Resultado<RegistroEsquema::Hecho, RegistroEsquema::Error>>
RegistroEsquema::registrar(Ajustes ajustes, Ejecutor ejecutor)
{
    if (!ejecutor)
        ejecutor = &RegistroEsquema::ejecutar;
    auto contenido = contenidoEntrada(ajustes);
    if (!contenido)
        co_return std::move(contenido).error();
    const QDir dir(RegistroEsquemaInterno::carpeta(ajustes));
    const QString rutaEntrada = dir.filePath(nombreEntrada(ajustes.esquema));

    // Ya registrado si xdg-mime nombra nuestra entrada y esta abre este mismo programa.
    const auto consulta =
        co_await ejecutor(RegistroEsquemaInterno::programaXdgMime, argumentosConsulta(ajustes.esquema));
    if (!consulta)
        co_return consulta.error();
    if (consulta->codigo == 0 &&
        QString::fromUtf8(consulta->salida).trimmed() == nombreEntrada(ajustes.esquema)) {
        QFile actual(rutaEntrada);
        const auto exec = lineaExec(ajustes.ejecutable);
        if (actual.open(QIODevice::ReadOnly) &&
            QString::fromUtf8(actual.readAll()).toLower().contains(exec.valor().toLower()))
            co_return Hecho::YaRegistrado;
    }

    if (!dir.mkpath(u"."_s))
        co_return Error{u"no se pudo crear la carpeta "_s % dir.path()};
    QSaveFile fichero(rutaEntrada);
    if (!fichero.open(QIODevice::WriteOnly))
        co_return Error{u"no se pudo escribir "_s % rutaEntrada % u": "_s % fichero.errorString()};
    fichero.write(contenido.valor().toUtf8());
    if (!fichero.commit())
        co_return Error{u"no se pudo escribir "_s % rutaEntrada % u": "_s % fichero.errorString()};

    // El código de salida de la orden que elige no se comprueba: el próximo arranque vuelve a consultar.
    const auto elegir =
        co_await ejecutor(RegistroEsquemaInterno::programaXdgMime, argumentosElegir(ajustes.esquema));
    if (!elegir)
        co_return elegir.error();
    co_return Hecho::Registrado;
}
