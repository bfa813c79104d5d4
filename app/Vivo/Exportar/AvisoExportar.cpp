/*
 * Keeps the state of one export batch and closes itself a while after the end. A factory method
 * sets the starting state; the exporter then reports progress with _paso and ends with _guardadas
 * or _fallo, which notify and start the close timer. Stop requests are only flags, left for the
 * exporter to read. After _cerrar, _tic stays silent and no new close is scheduled.
 */
#include "AvisoExportar.h"

#include "Plataforma/Sistema/ArchivosEscritorio.h"
#include "Plataforma/Sistema/Procesos.h"
#include "Plataforma/Toolkit/Temporizador.h"

AvisoExportar::AvisoExportar(QObject* padre) : Notificador(padre)
{
    _temporizadorCierre = new Temporizador(this);
    _temporizadorCierre->setUnaVez(true);
    connect(_temporizadorCierre, &Temporizador::disparado, this, [this] { _cerrar(); });
}

AvisoExportar::~AvisoExportar() = default;

AvisoExportar* AvisoExportar::_grabando(int total, bool mueveVisor,
                                        std::optional<std::chrono::milliseconds> tope, QObject* padre)
{
    auto* a = new AvisoExportar(padre);
    a->_total = total;
    a->_mueveVisor = mueveVisor;
    a->_tope = tope;
    a->_estado = EstadoGrabacion::grabando;
    return a;
}

AvisoExportar* AvisoExportar::_exportando(int total, bool svg, QObject* padre)
{
    auto* a = new AvisoExportar(padre);
    a->_esSvg = svg;
    a->_total = total;
    a->_esImagen = true;
    a->_mueveVisor = true;
    a->_estado = EstadoGrabacion::exportando;
    return a;
}

AvisoExportar* AvisoExportar::_guardado(QStringList rutas, QSet<QString> fuentes, bool svg, QObject* padre)
{
    auto* a = new AvisoExportar(padre);
    a->_esSvg = svg;
    a->_sinIncrustar = std::move(fuentes);
    a->_esImagen = true;
    a->_estado = EstadoGrabacion::guardada;
    a->_rutas = std::move(rutas);
    // This notice is born finished, so its countdown starts here, with no notification since
    // nobody can be listening yet.
    a->_programarCierre(a->_sinIncrustar.isEmpty() ? cierreGuardada : cierreSinIncrustar);
    return a;
}

bool AvisoExportar::cierreProgramado() const
{
    return _temporizadorCierre->activo();
}

std::chrono::milliseconds AvisoExportar::transcurrido() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(_cronometro.transcurrido());
}

void AvisoExportar::detener()
{
    // In a batch of three files this stops the current one and the rest; with a single file only
    // the first flag is set. limpiarPararActual clears that flag alone, so _pararTodo lasts for
    // the whole batch.
    _pararActual = true;
    if (_total > 1)
        _pararTodo = true;
}

void AvisoExportar::_cancelar()
{
    _pararActual = true;
    _pararTodo = true;
}

void AvisoExportar::abrir()
{
    if (_rutas.isEmpty())
        return;
    // Lo que pase al abrirlo no se mira.
    (void)Procesos::abrirArchivo(_rutas.first());
}

void AvisoExportar::mostrarEnCarpeta()
{
    if (_rutas.isEmpty())
        return;
    // With several files but no destination folder, the first file stands for them all.
    if (_rutas.size() == 1 || !_carpetaDestino)
        ArchivosEscritorio::mostrarEnCarpeta(_rutas.first());
    else
        ArchivosEscritorio::abrirCarpeta(*_carpetaDestino);
}

void AvisoExportar::_paso(int indice, std::optional<QString> nombre)
{
    // The index counts from 0; the pill adds 1 when it shows it.
    _indice = indice;
    _nombrePantalla = std::move(nombre);
    _tic();
}

void AvisoExportar::_tic()
{
    if (!_cerrado)
        notificar();
}

void AvisoExportar::_fallo()
{
    _cronometro.detener();
    _estado = EstadoGrabacion::error;
    _tic();
    _programarCierre(cierreError);
}

void AvisoExportar::_guardadas(QStringList rutas, std::optional<QString> carpeta, QSet<QString> sinIncrustar)
{
    _rutas = std::move(rutas);
    _carpetaDestino = std::move(carpeta);
    _sinIncrustar = std::move(sinIncrustar);
    _estado = EstadoGrabacion::guardada;
    // Listeners read the state, the files and the fonts during this call, so all of them are set
    // before it.
    _tic();
    _programarCierre(_sinIncrustar.isEmpty() ? cierreGuardada : cierreSinIncrustar);
}

void AvisoExportar::_programarCierre(std::chrono::milliseconds espera)
{
    if (_cerrado)
        return;
    // A new wait replaces the pending one, so there is a single countdown at a time.
    _temporizadorCierre->detener();
    _temporizadorCierre->iniciar(espera);
}

void AvisoExportar::_cerrar()
{
    if (_cerrado)
        return;
    _temporizadorCierre->detener();
    // Primero cerrado: lo que haga quien lo olvida ya no llega a quien escucha.
    _cerrado = true;
    // The action is moved to a local variable before it runs, so it stays alive during the call
    // even if it destroys this notice.
    if (auto accion = std::move(_alCerrar))
        accion(this);
}
