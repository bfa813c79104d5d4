/*
 * Runs the external converter as a child process and turns what it prints, one JSON object per
 * line, into phases, progress, log lines and a final result. Starting creates a temporary folder
 * for the output; the process signals then feed a buffer that is cut into lines, and the end of
 * the process decides between the GLB bytes and a readable error. The result is a shared event
 * fulfilled at most once, by the end, by a failed start or by the destructor. Callbacks may
 * destroy the running object, so the code checks that it still exists after calling them. Layer
 * listing is a separate one-shot run that uses the same JSON helpers.
 */
#include "ConversorNativo3D.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Sistema/Procesos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <QCoroProcess>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcConversor3D, "Conversor3D")

namespace Conversor3D {

namespace {

struct DatosCalidad
{
    QString titulo;
    QString descripcion;
    double ratio;
    double error;
    // Written by hand beside the number, so both must change together: 0.5 and "0.5". This text is
    // what reaches the command line.
    QString ratioTexto;
};

const DatosCalidad& datos(CalidadConversion calidad)
{
    static const DatosCalidad alta{u"Alta"_s, u"Sin simplificar: solo comprime"_s, 1.0, 0.001, u"1.0"_s};
    static const DatosCalidad equilibrada{
        u"Equilibrada"_s, u"Mitad de triángulos, sin diferencia a la vista"_s, 0.5, 0.01, u"0.5"_s};
    static const DatosCalidad ligera{u"Ligera"_s, u"Una quinta parte: para modelos muy pesados"_s, 0.2, 0.02,
                                     u"0.2"_s};
    switch (calidad) {
    case CalidadConversion::alta:
        return alta;
    case CalidadConversion::equilibrada:
        return equilibrada;
    // Leaves the switch for the final return, which also gives a value outside the enumeration a
    // valid reference.
    case CalidadConversion::ligera:
        break;
    }
    return ligera;
}

struct DatosFase
{
    FaseConversion fase;
    QString nombre;
    QString etiqueta;
};

// Single table for both directions: phase to name or label, and name to phase. Names are compared
// exactly, including case, with what the converter prints.
const QList<DatosFase>& fases()
{
    static const QList<DatosFase> lista{
        {FaseConversion::leyendo, u"leyendo"_s, u"Leyendo el archivo"_s},
        {FaseConversion::interpretando, u"interpretando"_s, u"Interpretando el modelo de Rhino"_s},
        {FaseConversion::agrupando, u"agrupando"_s, u"Separando en piezas"_s},
        {FaseConversion::exportando, u"exportando"_s, u"Pasando a GLB"_s},
        {FaseConversion::comprimiendo, u"comprimiendo"_s, u"Comprimiendo"_s},
        {FaseConversion::enviando, u"enviando"_s, u"Terminando"_s},
    };
    return lista;
}

void depurar(const QString& linea)
{
    Registro::depurar(lcConversor3D, linea);
}

QString desdeUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Un valor JSON como texto en una línea: los textos tal cual, lo demás en su forma JSON.
QString texto(const nlohmann::ordered_json& valor)
{
    if (valor.is_string())
        return desdeUtf8(valor.get_ref<const std::string&>());
    // With the replace handler, invalid UTF-8 inside the value is substituted; the default handler
    // would throw.
    return desdeUtf8(valor.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// El valor de una clave como texto: vacío si falta.
QString campo(const nlohmann::ordered_json& objeto, const char* clave)
{
    // Only a missing key gives an empty text. A null value comes out as the word "null", which is
    // why callers test presenteNoNulo first where that matters.
    const auto it = objeto.find(clave);
    return it == objeto.end() ? QString() : texto(*it);
}

bool presenteNoNulo(const nlohmann::ordered_json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    return it != objeto.end() && !it->is_null();
}

// Un número JSON truncado a entero (los que no caben, al extremo).
int truncado(const nlohmann::ordered_json& numero)
{
    double d = 0;
    if (numero.is_number_unsigned())
        d = double(numero.get<std::uint64_t>());
    else if (numero.is_number_integer())
        d = double(numero.get<std::int64_t>());
    else
        d = std::trunc(numero.get<double>());
    if (std::isnan(d))
        return 0;
    // Converting a double outside the range of int is undefined behaviour, so it is clamped before
    // the cast: 5000000000 gives 2147483647, while 3.9 has already become 3 and -2.7 has become
    // -2.
    return int(
        std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

std::optional<nlohmann::ordered_json> parsear(const QByteArray& bytes)
{
    auto valor = LecturaJson::leerEntrada(bytes.constData(), std::size_t(bytes.size()));
    // A discarded value is how unreadable JSON shows up here; it becomes nullopt so callers need
    // only one test.
    if (valor.is_discarded())
        return std::nullopt;
    return valor;
}

} // namespace

const QList<CalidadConversion>& calidadesConversion()
{
    static const QList<CalidadConversion> lista{CalidadConversion::alta, CalidadConversion::equilibrada,
                                                CalidadConversion::ligera};
    return lista;
}

QString tituloCalidad(CalidadConversion calidad)
{
    return datos(calidad).titulo;
}
QString descripcionCalidad(CalidadConversion calidad)
{
    return datos(calidad).descripcion;
}
double ratioCalidad(CalidadConversion calidad)
{
    return datos(calidad).ratio;
}
double errorCalidad(CalidadConversion calidad)
{
    return datos(calidad).error;
}
QString ratioTexto(CalidadConversion calidad)
{
    return datos(calidad).ratioTexto;
}

QString nombreFase(FaseConversion fase)
{
    for (const auto& d : fases())
        if (d.fase == fase)
            return d.nombre;
    return {};
}

QString etiquetaFase(FaseConversion fase)
{
    for (const auto& d : fases())
        if (d.fase == fase)
            return d.etiqueta;
    return {};
}

std::optional<FaseConversion> faseDeNombre(const QString& nombre)
{
    for (const auto& d : fases())
        if (d.nombre == nombre)
            return d.fase;
    return std::nullopt;
}

QString CapaRhino::corto() const
{
    // For "Padre::Hija" the separator is at 5, so the text from 7 on, "Hija", is returned. A name
    // without separator is returned whole.
    const qsizetype i = nombre.lastIndexOf(u"::"_s);
    return i < 0 ? nombre : nombre.mid(i + 2);
}

int CapaRhino::nivel() const
{
    return int(nombre.count(u"::"_s));
}

bool CapaRhino::contiene(const CapaRhino& otra) const
{
    // The separator is part of the prefix so that "Muro" does not claim "Muros::Norte"; it also
    // means a layer does not contain itself.
    return otra.nombre.startsWith(nombre + u"::"_s);
}

std::optional<QString> rutaConversorNativo()
{
    const QString ruta = QDir(Activos::carpetaDatos()).filePath(u"conversor3d/conversor3d"_s);
    if (!QFileInfo(ruta).isFile())
        return std::nullopt;
    return QDir::toNativeSeparators(ruta);
}

QList<CapaRhino> capasDeSalida(const Resultado<Procesos::Salida, QString>& salida)
{
    // Every failure takes the same way out: the reason goes to the log and the caller gets an
    // empty list, even if some layers had already been read.
    const auto fallo = [](const QString& error) {
        depurar(u"No se pudieron listar las capas: "_s + error);
        return QList<CapaRhino>{};
    };
    if (!salida.ok())
        return fallo(salida.error());
    const QString errores = QString::fromLocal8Bit(salida->errores).trimmed();
    // A non-zero exit code or error text is only logged; the output is still examined, because the
    // list may have been printed anyway.
    if (salida->codigo != 0 || !errores.isEmpty())
        depurar(u"Listar capas salió con %1: %2"_s.arg(salida->codigo).arg(errores));

    const QStringList lineas = QString::fromLocal8Bit(salida->salida).split(u'\n');
    // The first line with a "capas" array decides the result and later lines are not read. Lines
    // that are not JSON are logged, and other objects are skipped.
    for (const QString& linea : lineas) {
        const QString limpia = linea.trimmed();
        if (limpia.isEmpty())
            continue;
        const auto valor = parsear(limpia.toUtf8());
        if (!valor) {
            depurar(linea);
            continue;
        }
        if (!valor->is_object())
            continue;
        if (presenteNoNulo(*valor, "error"))
            registrarLineaConversor(*valor);
        const auto capas = valor->find("capas");
        if (capas == valor->end() || !capas->is_array())
            continue;
        QList<CapaRhino> lista;
        for (const auto& item : *capas) {
            if (!item.is_object())
                continue;
            CapaRhino capa;
            const auto indice = item.find("indice");
            // The index is what later goes back to the program in --sin-capas, so an entry without
            // a numeric one invalidates the whole list instead of getting an invented number.
            if (indice == item.end() || !indice->is_number())
                return fallo(u"la capa %1 no trae un «indice» numérico"_s.arg(lista.size()));
            capa.indice = truncado(*indice);
            capa.nombre = campo(item, "nombre");
            const auto objetos = item.find("objetos");
            // A missing or null count keeps the default 0; a count of another type rejects the
            // list.
            if (objetos != item.end() && !objetos->is_null()) {
                if (!objetos->is_number())
                    return fallo(u"«objetos» de la capa %1 no es un número"_s.arg(capa.indice));
                capa.objetos = truncado(*objetos);
            }
            const auto visible = item.find("visible");
            // Only an explicit JSON false hides the layer. Missing, null or any other type counts
            // as visible.
            capa.visible = !(visible != item.end() && visible->is_boolean() && !visible->get<bool>());
            lista.append(std::move(capa));
        }
        return lista;
    }
    return {};
}

// The texts are taken by value so they belong to the coroutine and do not depend on the caller's
// variables while it is suspended.
QCoro::Task<QList<CapaRhino>> listarCapasRhino(QString conversor, QString entrada,
                                               std::chrono::milliseconds limite)
{
    QStringList argumentos{std::move(entrada), QStringLiteral("--listar-capas")};
    const auto salida = co_await Procesos::ejecutar(std::move(conversor), std::move(argumentos), limite);
    co_return capasDeSalida(salida);
}

// Tests the kinds of line in a fixed order and logs the first that matches, so an object with both
// "aviso" and "error" is logged only as a warning. An object with none of them, such as a phase
// line, logs nothing.
void registrarLineaConversor(const nlohmann::ordered_json& linea)
{
    if (!linea.is_object())
        return;
    if (presenteNoNulo(linea, "aviso")) {
        QString l = u"⚠ "_s + campo(linea, "aviso") + u": "_s + campo(linea, "texto");
        if (presenteNoNulo(linea, "objeto"))
            l += u" (objeto "_s + campo(linea, "objeto") + u")"_s;
        depurar(l);
        return;
    }
    if (const auto materiales = linea.find("materiales");
        materiales != linea.end() && materiales->is_array()) {
        depurar(u"%1 materiales en el GLB:"_s.arg(materiales->size()));
        for (const auto& m : *materiales) {
            if (!m.is_object())
                continue;
            QString l = u"  · "_s + campo(m, "nombre") + u": color "_s + campo(m, "color") + u", metal "_s +
                        campo(m, "metal") + u", rugosidad "_s + campo(m, "rugosidad");
            if (const auto t = m.find("transparente"); t != m.end() && t->is_boolean() && t->get<bool>())
                l += u", transparente"_s;
            depurar(l);
        }
        return;
    }
    if (const auto fin = linea.find("fin"); fin != linea.end() && fin->is_boolean() && fin->get<bool>()) {
        // Missing or null counters are shown as 0, unlike the triangles, where an unknown number
        // is shown as "?".
        const auto oCero = [&](const char* clave) {
            return presenteNoNulo(linea, clave) ? campo(linea, clave) : u"0"_s;
        };
        QString l = u"Listo: "_s + campo(linea, "bytes") + u" bytes, "_s +
                    (presenteNoNulo(linea, "triangulos") ? campo(linea, "triangulos") : u"?"_s) +
                    u" triángulos, "_s + oCero("sin_malla") + u" objetos sin malla, "_s + oCero("avisos") +
                    u" avisos"_s;
        // Added only when there is something to tell: missing, null and numeric zero are left out,
        // and 3 gives " (+3 callados)".
        if (const auto c = linea.find("avisos_callados");
            c != linea.end() && !c->is_null() && !(c->is_number() && c->get<double>() == 0))
            l += u" (+"_s + texto(*c) + u" callados)"_s;
        depurar(l);
        return;
    }
    if (presenteNoNulo(linea, "error"))
        depurar(u"✖ "_s + campo(linea, "error") + u": "_s + campo(linea, "detalle"));
}

bool _sinEspacio(const QString& texto)
{
    // The marks below are in lower case and are searched for in the lowered text, so "ENOSPC" is
    // found too. A new mark must also be in lower case.
    const QString t = texto.toLower();
    for (const auto& marca : {u"no space left"_s, u"errno 28"_s, u"enospc"_s, u"quotaexceeded"_s,
                              u"espacio suficiente en el disco"_s}) {
        if (t.contains(marca))
            return true;
    }
    return false;
}

ErrorConversion errorNativoLegible(const QString& codigo, const QString& detalle)
{
    // The detail outranks the code, since a full disk can surface at any stage: "compresion" with
    // a detail of "No space left on device" gives the disk message, not the compression one.
    const QString c = _sinEspacio(detalle) ? u"sin_espacio"_s : codigo;
    if (c == u"sin_espacio"_s) {
        // La carpeta temporal es donde escribe el conversor: se nombra la de este equipo, no una unidad.
        return {u"No queda espacio en el disco del equipo para convertir el modelo (hace falta sitio en la "
                u"carpeta temporal). Libera espacio en la carpeta temporal ("_s +
                QDir::toNativeSeparators(QDir::tempPath()) + u") y vuelve a intentarlo."_s};
    }
    if (c == u"no_abre"_s) {
        return {u"Rhino no reconoce el archivo: puede estar dañado o ser de una versión no soportada. Ábrelo "
                u"en Rhino, guárdalo de nuevo y reinténtalo."_s};
    }
    if (c == u"sin_mallas"_s) {
        return {u"El .3dm no tiene mallas de render. Guárdalo en Rhino con sus mallas (no con \"Guardar "
                u"pequeño\") y vuelve a intentarlo."_s};
    }
    if (c == u"memoria"_s) {
        return {u"No hay memoria suficiente para convertir este modelo. Cierra otros programas y vuelve a "
                u"intentarlo."_s};
    }
    if (c == u"compresion"_s) {
        return {u"No se pudo comprimir el modelo. Si es un GLB con compresión Draco, expórtalo de nuevo sin "
                u"ella: la app lo comprime por su cuenta."_s};
    }
    // Unknown and empty codes end here. The detail is appended only if there is one, so the
    // sentence never ends in a loose colon.
    QString mensaje = u"No se pudo convertir el modelo"_s;
    if (!detalle.isEmpty())
        mensaje += u": "_s + detalle;
    return {mensaje};
}

ConversorNativo3D::ConversorNativo3D(QString conversor, QString entrada, CalidadConversion calidad,
                                     QSet<int> sinCapas, AlFase alFase, AlProgreso alProgreso, QObject* padre)
    : QObject(padre), _conversor(std::move(conversor)), _entrada(std::move(entrada)), _calidad(calidad),
      _sinCapas(std::move(sinCapas)), _alFase(std::move(alFase)), _alProgreso(std::move(alProgreso))
{}

ConversorNativo3D::~ConversorNativo3D()
{
    // Sin cerrar antes: el proceso no sobrevive a su ejecución ni deja la carpeta.
    _cerrado = true;
    if (_proceso) {
        // Disconnected before killing: the wait below can emit finished, and _alTerminar must not
        // run on an object that is being destroyed.
        _proceso->disconnect(this);
        if (_proceso->state() != QProcess::NotRunning) {
            _proceso->kill();
            // Blocks for up to two seconds so the program has normally let go of the folder before
            // it is deleted.
            _proceso->waitForFinished(2000);
        }
    }
    _borrarCarpeta();
    // Quien aún esperaba el resultado (cerrada antes de acabar) vuelve con un error en lugar de quedarse
    // suspendido para siempre sobre una ejecución que ya no existe.
    if (!_resultado.cumplido())
        _resultado.cumplir(ResultadoConversion(ErrorConversion{u"La conversión se cerró."_s}));
}

QString ConversorNativo3D::carpetaTemporal() const
{
    return _carpeta ? _carpeta->path() : QString();
}

QCoro::Task<ResultadoConversion> ConversorNativo3D::resultado() const
{
    // The local copy shares its state with the member, so the wait does not touch this object
    // again and can outlive it; the destructor fulfils that same event.
    const Suceso<ResultadoConversion> aviso = _resultado;
    co_return co_await aviso;
}

QCoro::Task<> ConversorNativo3D::iniciar()
{
    _arrancar();
    co_return;
}

void ConversorNativo3D::_arrancar()
{
    // One object serves one run. The flag stays set even if the start fails, so a second call does
    // not retry, and a closed run does not start.
    if (_iniciado || _cerrado)
        return;
    _iniciado = true;
    _carpeta = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(u"conversor3d_XXXXXX"_s));
    if (!_carpeta->isValid()) {
        const QString error = _carpeta->errorString();
        _carpeta.reset();
        _noArranco(u"no se pudo crear la carpeta temporal: "_s + error);
        return;
    }
    // The QTemporaryDir destructor would otherwise delete the folder silently; _borrarCarpeta does
    // it instead and logs a failure.
    _carpeta->setAutoRemove(false);
    _salida = QDir::toNativeSeparators(QDir(_carpeta->path()).filePath(u"modelo.glb"_s));

    _argumentos = QStringList{_entrada, _salida, u"--ratio"_s, ratioTexto(_calidad)};
    // Without excluded layers the option is omitted altogether. Otherwise the indices go in one
    // argument, such as "3,7"; their order is not fixed, as they come from a QSet.
    if (!_sinCapas.isEmpty()) {
        QStringList indices;
        for (const int i : _sinCapas)
            indices.append(QString::number(i));
        _argumentos << u"--sin-capas"_s << indices.join(u',');
    }

    auto* proceso = new QProcess(this);
    _proceso = proceso;
    // Keeps error text out of standard output, where it would get mixed into the JSON lines. It is
    // collected apart and logged at the end.
    proceso->setProcessChannelMode(QProcess::SeparateChannels);
    connect(proceso, &QProcess::readyReadStandardOutput, this, &ConversorNativo3D::_leerSalida);
    connect(proceso, &QProcess::readyReadStandardError, this,
            [this, proceso] { _errores += proceso->readAllStandardError(); });
    connect(proceso, &QProcess::finished, this, &ConversorNativo3D::_alTerminar);
    // Only a failed start is handled here, because QProcess does not emit finished in that case. A
    // crash does emit it and is dealt with in _alTerminar.
    connect(proceso, &QProcess::errorOccurred, this, [this, proceso](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            _noArranco(proceso->errorString());
    });
    // Directo, con lista de argumentos: ningún intérprete de órdenes ve la ruta del archivo.
    proceso->start(_conversor, _argumentos);
}

void ConversorNativo3D::_leerSalida()
{
    if (!_proceso)
        return;
    // A read can stop in the middle of a line, so the tail stays in the buffer: after {"fase":"ley
    // nothing is handled until the rest and its line break arrive.
    _pendiente += _proceso->readAllStandardOutput();
    qsizetype fin = 0;
    while ((fin = _pendiente.indexOf('\n')) >= 0) {
        const QByteArray linea = _pendiente.left(fin);
        // The line is taken out of the buffer before it is handled, so it cannot be processed
        // twice.
        _pendiente.remove(0, fin + 1);
        // Handling a line calls the owner's callbacks, which may destroy this object. Once the
        // pointer is null no member may be touched, not even the buffer in the loop condition.
        QPointer<ConversorNativo3D> yo(this);
        _tratarLinea(linea);
        if (!yo)
            return;
    }
}

LineaConversor leerLineaConversor(const QByteArray& bytes)
{
    LineaConversor l;
    // Stateless makes a character cut off at the end of the line count as an error instead of
    // being held for a later call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The explicit QString forces the decoding now. With auto it would be deferred, and hasError
    // would be asked before anything had been decoded.
    QString linea = utf8(bytes);
    if (utf8.hasError()) {
        l.utf8Roto = true;
        return l;
    }
    // Lines are cut at the line feed, so Windows line endings leave a carriage return behind.
    if (linea.endsWith(u'\r'))
        linea.chop(1);
    l.texto = linea;
    if (linea.trimmed().isEmpty())
        return l;
    auto valor = parsear(linea.toUtf8());
    // The text is already stored, so a line that is not a JSON object can still be logged as it
    // came.
    if (!valor || !valor->is_object())
        return l;
    // A phase name that is not in the table leaves the field empty, and so no callback is made for
    // it.
    if (const auto fase = valor->find("fase"); fase != valor->end() && fase->is_string())
        l.fase = faseDeNombre(texto(*fase));
    // Entre 0 y 1 aunque el programa diga otra cosa: el diálogo lo enseña en tanto por ciento.
    if (const auto progreso = valor->find("progreso"); progreso != valor->end() && progreso->is_number())
        l.progreso = std::clamp(progreso->get<double>(), 0.0, 1.0);
    // Like the readings above, this has to come before the next step, which moves the object out.
    l.error = presenteNoNulo(*valor, "error");
    l.objeto = std::move(valor);
    return l;
}

void ConversorNativo3D::_tratarLinea(const QByteArray& bytes)
{
    // After the first undecodable line the rest of the output is ignored, including errors, and
    // the notice is logged only once. The process keeps running and its exit code still decides
    // the result.
    if (_lecturaRota)
        return;
    const LineaConversor linea = leerLineaConversor(bytes);
    if (linea.utf8Roto) {
        _lecturaRota = true;
        depurar(u"No se pudo leer lo que dice: la salida no es UTF-8 válido"_s);
        return;
    }
    if (linea.texto.trimmed().isEmpty())
        return;
    if (!linea.objeto) {
        depurar(linea.texto);
        return;
    }
    QPointer<ConversorNativo3D> yo(this);
    // Closing silences the callbacks, but not the error record or the log below.
    if (linea.fase && !_cerrado && _alFase) {
        _alFase(*linea.fase);
        if (!yo)
            return;
    }
    if (linea.progreso && !_cerrado && _alProgreso) {
        _alProgreso(*linea.progreso);
        if (!yo)
            return;
    }
    // A later error replaces an earlier one; the last is the one _alTerminar turns into the user's
    // message.
    if (linea.error)
        _ultimoError = *linea.objeto;
    registrarLineaConversor(*linea.objeto);
}

void ConversorNativo3D::_alTerminar(int codigo, QProcess::ExitStatus estado)
{
    if (_terminado)
        return;
    _terminado = true;
    if (_proceso) {
        // Lo que quedaba por leer, y una última línea sin salto.
        _pendiente += _proceso->readAllStandardOutput();
        _errores += _proceso->readAllStandardError();
    }
    QPointer<ConversorNativo3D> yo(this);
    qsizetype fin = 0;
    while ((fin = _pendiente.indexOf('\n')) >= 0) {
        const QByteArray linea = _pendiente.left(fin);
        _pendiente.remove(0, fin + 1);
        _tratarLinea(linea);
        if (!yo)
            return;
    }
    // What remains has no line break and would otherwise be lost, though it may be the very line
    // that explains the failure. The exchange empties the buffer before any callback runs.
    if (!_pendiente.isEmpty()) {
        _tratarLinea(std::exchange(_pendiente, {}));
        if (!yo)
            return;
    }
    // The exit code means nothing after a crash or a kill; -1 keeps a chance 0 from passing for
    // success.
    if (estado != QProcess::NormalExit)
        codigo = -1;

    const QString errores = QString::fromUtf8(_errores).trimmed();
    if (!errores.isEmpty())
        depurar(u"Salida de errores del conversor:\n"_s + errores);

    // A failed start may already have given the result, which is fulfilled only once.
    if (_resultado.cumplido())
        return;
    // An end caused by closing is not reported as a conversion error. The wait stays pending until
    // the destructor.
    if (_cerrado) {
        depurar(u"Nativo cancelado (salió con %1)"_s.arg(codigo));
        return;
    }
    // Both conditions are needed: exit code 0 without an output file goes on to the error path
    // below.
    if (codigo == 0 && QFileInfo(_salida).isFile()) {
        if (_alFase) {
            _alFase(FaseConversion::enviando);
            if (!yo)
                return;
        }
        QFile archivo(_salida);
        if (!archivo.open(QIODevice::ReadOnly)) {
            _noArranco(u"no se pudo leer "_s + _salida + u": "_s + archivo.errorString());
            return;
        }
        QByteArray bytes = archivo.readAll();
        // readAll gives no sign of its own when it stops halfway, so the error is checked before a
        // truncated model can be delivered as good.
        if (archivo.error() != QFileDevice::NoError) {
            _noArranco(u"no se pudo leer "_s + _salida + u": "_s + archivo.errorString());
            return;
        }
        _resultado.cumplir(ResultadoConversion(std::move(bytes)));
        return;
    }
    QString linea = u"Nativo salió con %1: "_s.arg(codigo);
    if (_ultimoError) {
        // The log gets the whole error object and its trace; the user gets only the message made
        // from the code and the detail.
        linea +=
            desdeUtf8(_ultimoError->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        if (presenteNoNulo(*_ultimoError, "traza"))
            linea += u"\n"_s + campo(*_ultimoError, "traza");
    } else {
        linea += errores;
    }
    depurar(linea);
    // If the program ended without an error line, code and detail are empty and the user reads
    // just "No se pudo convertir el modelo".
    const QString codigoError = _ultimoError ? campo(*_ultimoError, "error") : QString();
    const QString detalle = _ultimoError && presenteNoNulo(*_ultimoError, "detalle")
                                ? campo(*_ultimoError, "detalle")
                                : QString();
    _resultado.cumplir(ResultadoConversion(errorNativoLegible(codigoError, detalle)));
}

// Also used when the finished file cannot be read. The exact cause goes only to the log, and once
// closed or already answered the result is left alone.
void ConversorNativo3D::_noArranco(const QString& error)
{
    depurar(u"No arrancó el conversor nativo: "_s + error);
    if (!_resultado.cumplido() && !_cerrado)
        _resultado.cumplir(ResultadoConversion(ErrorConversion{u"No se pudo arrancar el conversor 3D."_s}));
}

QCoro::Task<> ConversorNativo3D::cerrar()
{
    if (_cerrado)
        co_return;
    // Set before the kill, so that when finished arrives _alTerminar sees a deliberate close and
    // not a failed conversion.
    _cerrado = true;
    // While the wait below is suspended, other code can destroy this object; the folder is then
    // the destructor's job and nothing more may be touched here.
    QPointer<ConversorNativo3D> yo(this);
    // If the program never started or has already ended there is nothing to wait for, and the
    // folder is deleted straight away.
    if (QPointer<QProcess> proceso = _proceso; proceso && proceso->state() != QProcess::NotRunning) {
        proceso->kill();
        // La carpeta se borra cuando ya nadie escribe en ella.
        co_await qCoro(proceso.data()).waitForFinished(std::chrono::milliseconds(5000));
        if (!yo)
            co_return;
    }
    _borrarCarpeta();
}

void ConversorNativo3D::_borrarCarpeta()
{
    if (!_carpeta)
        return;
    // The path is copied first because reset destroys the object that holds it. The folder itself
    // survives that, since automatic removal is off, and is deleted here. A second call finds no
    // folder object and does nothing.
    const QString ruta = _carpeta->path();
    _carpeta.reset();
    if (QFileInfo::exists(ruta) && !QDir(ruta).removeRecursively())
        depurar(u"No se borró la carpeta temporal: no se pudo borrar "_s + QDir::toNativeSeparators(ruta));
}

// Takes ownership of the run, so destroying this job destroys the converter too, which kills its
// process and answers anyone still waiting.
ConversionNativa::ConversionNativa(std::unique_ptr<ConversorNativo3D> conversor)
    : _conversor(std::move(conversor))
{}

ConversionNativa::~ConversionNativa() = default;

QCoro::Task<> ConversionNativa::iniciar()
{
    co_await _conversor->iniciar();
}

QCoro::Task<ResultadoConversion> ConversionNativa::resultado()
{
    co_return co_await _conversor->resultado();
}

QCoro::Task<> ConversionNativa::cerrar()
{
    co_await _conversor->cerrar();
}

} // namespace Conversor3D
