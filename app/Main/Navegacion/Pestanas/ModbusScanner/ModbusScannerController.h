#pragma once

#include "app_export.h"

#include "GraficaMapeadoController.h"
#include "ParametrosVentanas.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/CodigoRespuestaModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/IdentificacionModbus.h"

#include "Plataforma/Serie/PuertoSerie.h"
#include "Plataforma/Toolkit/Notificador.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class TrabajoBus;

// Un dispositivo hallado por el escaneo: la copia de su resultado.
struct ModbusDispositivo
{
    int direccion = 0;
    CodigoRespuestaModbus codigo = CodigoRespuestaModbus::exito;
    std::chrono::microseconds tiempo{0};
    std::vector<int> funciones;
    std::optional<ModbusDeviceIdInfo> identificacion;
};

// Los tres campos de un escaneo ya leídos.
struct RangoEscaneo
{
    int desde = 0;
    int hasta = 0;
    int timeoutMs = 0;

    bool operator==(const RangoEscaneo&) const = default;
};

namespace Modbus {
// Los textos de los campos, recortados y leídos como números enteros: ninguno si alguno no lo es, si la
// primera dirección es menor que 1, la última mayor que 247 o menor que la primera, o el tiempo de espera
// menor que 50 ms.
APP_EXPORT std::optional<RangoEscaneo> leerRangoEscaneo(const QString& desde, const QString& hasta,
                                                        const QString& timeout);
} // namespace Modbus

// Estado del escáner Modbus que sobrevive a los cambios de pestaña: la lista de puertos y los ajustes
// elegidos, el escaneo y la autodetección con sus vigilantes, los dispositivos encontrados y el registro de
// las ventanas flotantes con sus gráficas. Lo crea la pantalla principal; la pantalla del escáner lo recibe
// cada vez que se construye, así que un escaneo sigue mientras se mira otra pestaña. Cada cambio acaba en
// `cambiado()`.
class APP_EXPORT ModbusScannerController : public Notificador
{
    Q_OBJECT
public:
    using Mensaje = std::function<void(const QString&)>;

    explicit ModbusScannerController(QObject* padre = nullptr);
    ~ModbusScannerController() override;

    // Puertos y ajustes del siguiente trabajo.
    const QStringList& puertos() const { return _puertos; }
    const std::optional<QString>& puertoSeleccionado() const { return _puertoSeleccionado; }
    int baudRate() const { return _baudRate; }
    Paridad paridad() const { return _paridad; }
    // Los campos tal como se escriben.
    const QString& desdeCtrl() const { return _desdeCtrl; }
    const QString& hastaCtrl() const { return _hastaCtrl; }
    const QString& timeoutCtrl() const { return _timeoutCtrl; }
    void fijarDesdeCtrl(const QString& texto) { _desdeCtrl = texto; }
    void fijarHastaCtrl(const QString& texto) { _hastaCtrl = texto; }
    void fijarTimeoutCtrl(const QString& texto) { _timeoutCtrl = texto; }

    // El escaneo.
    bool escaneando() const { return _escaneando; }
    bool cancelarSolicitado() const { return _cancelarSolicitado; }
    int direccionActual() const { return _direccionActual; }
    int direccionesProbadas() const { return _direccionesProbadas; }
    int totalDirecciones() const { return _totalDirecciones; }
    const std::optional<QString>& errorConexion() const { return _errorConexion; }
    const std::vector<ModbusDispositivo>& dispositivos() const { return _dispositivos; }
    int timeoutEscaneo() const { return _timeoutEscaneo; }

    // La autodetección.
    bool autodetectando() const { return _autodetectando; }
    bool cancelarAutoSolicitado() const { return _cancelarAutoSolicitado; }
    int comboActual() const { return _comboActual; }
    int totalCombos() const { return _totalCombos; }
    std::optional<int> baudProbando() const { return _baudProbando; }
    std::optional<Paridad> paridadProbando() const { return _paridadProbando; }
    int direccionAuto() const { return _direccionAuto; }
    int timeoutAuto() const { return _timeoutAuto; }

    bool ocupado() const { return _escaneando || _autodetectando; }

    // Los que muestran un error o una información; los pone y los quita la pantalla del escáner. Sin ellos
    // (la pantalla no se ve) los mensajes se pierden, pero el estado cambia igual.
    void fijarMostrarError(Mensaje mostrar) { _mostrarError = std::move(mostrar); }
    void fijarMostrarInfo(Mensaje mostrar) { _mostrarInfo = std::move(mostrar); }

    void actualizarPuertos();
    // El nombre, " — " y la descripción del puerto; el nombre solo si no la tiene.
    QString descripcionPuerto(const QString& puerto) const;
    void seleccionarPuerto(std::optional<QString> puerto);
    // Ninguno no cambia nada.
    void seleccionarBaudRate(std::optional<int> baudRate);
    void seleccionarParidad(std::optional<Paridad> paridad);

    // Valida los campos y arranca el trabajo; mientras hay uno en marcha no hace nada.
    void iniciarEscaneo();
    void detenerEscaneo();
    void iniciarAutodeteccion();
    void detenerAutodeteccion();

    // --- Registro de las ventanas flotantes de la pestaña ---
    // Vive aquí para sobrevivir a la pantalla: al volver a la pestaña, cada ventana del registro se construye
    // de nuevo. Cada lista va de la ventana de abajo a la de arriba; un cierre tiene dos fases: la petición
    // marca la ventana (que juega su animación de cierre) y su aviso del final la quita del registro.
    const std::vector<ParametrosVentanaMapeado>& ventanasMapeado() const { return _ventanasMapeado; }
    const std::set<int>& cerrandoMapeado() const { return _cerrandoMapeado; }
    const std::vector<ParametrosVentanaMapeado>& ventanasLibreria() const { return _ventanasLibreria; }
    const std::set<QString>& cerrandoLibreria() const { return _cerrandoLibreria; }
    const std::vector<ParametrosVentanaGrafica>& ventanasGrafica() const { return _ventanasGrafica; }
    const std::set<int>& cerrandoGrafica() const { return _cerrandoGrafica; }
    const std::set<int>& anclandoGrafica() const { return _anclandoGrafica; }
    // La gráfica de cada ventana de gráfica, por esclavo; el controlador es su dueño mientras está aquí.
    const std::map<int, GraficaMapeadoController*>& controladoresGrafica() const
    {
        return _controladoresGrafica;
    }
    bool tieneVentanaGrafica(int esclavo) const { return _controladoresGrafica.count(esclavo) > 0; }
    // Si `grafica` es una de las del registro.
    bool esGraficaDelRegistro(const GraficaMapeadoController* grafica) const;
    GraficaMapeadoController* controladorGraficaDe(int esclavo) const;

    // La clave de una ventana de librería: la clave de la librería, "_" y el esclavo.
    static QString claveVentanaLibreria(const ParametrosVentanaMapeado& parametros);
    // La esquina de la k-ésima ventana de una clase: (20 + 26·(k mod 10), lo mismo).
    static QPointF posicionCascada(int abiertas);
    // El timeout del campo con la regla del escaneo (un entero de 50 ms o más); ninguno si no la cumple.
    std::optional<int> timeoutVentanas() const;

    // Abre (o trae al frente) la ventana de mapeado del esclavo. Sin puerto no hace nada; con un timeout que
    // no vale, lo dice.
    void abrirMapeado(int esclavo);
    void cerrarMapeado(int esclavo);
    void eliminarMapeadoCerrado(int esclavo);
    void traerAlFrenteMapeado(int esclavo);
    // Abre (o trae al frente, sin mirar el resto) la ventana de la librería para el esclavo, con la línea
    // serie del panel de librerías.
    void abrirLibreria(const ModbusLibrary& libreria, int esclavo, int desplazamiento, int baudRate,
                       Paridad paridad);
    void cerrarLibreria(const QString& clave);
    void eliminarLibreriaCerrada(const QString& clave);
    void traerAlFrenteLibreria(const QString& clave);
    // Añade el registro a la gráfica del esclavo; sin gráfica, la crea y abre su ventana en `esquina` (en el
    // área). Devuelve si hubo gráfica.
    bool agregarSerieGrafica(int esclavo, int tipo, int direccion, int mascara,
                             std::optional<QString> etiqueta, QPointF esquina);
    void cerrarGrafica(int esclavo);
    void traerAlFrenteGrafica(int esclavo);
    // Soltada sobre el menú: se cierra para anclarse.
    void anclarGrafica(int esclavo);
    // El final del cierre de una ventana de gráfica: sin anclaje desecha la gráfica y devuelve ninguna; si
    // se anclaba, deja de ser su dueño y la devuelve para dársela a la pantalla principal.
    GraficaMapeadoController* eliminarGraficaCerrada(int esclavo);
    // Una gráfica que vuelve del menú principal: se toma (y abre su ventana) si el esclavo no tiene ya una;
    // si no, se queda esperando y devuelve false.
    bool readoptarGrafica(int esclavo, GraficaMapeadoController* grafica);

    // Acaba todo: vigilantes, gráficas, el escaneo y la autodetección (a los que ya tienen canal de órdenes
    // se les pide "cancelar" y se les deja la gracia), y deja de avisar.
    void dispose();
    bool desechado() const { return _desechado; }

private:
    // Los pasos comunes de los dos arranques: la validación y sus mensajes.
    std::optional<RangoEscaneo> validar();
    void progresoEscaneo(const QVariant& mensaje);
    void finEscaneo(const QString& textoError, const QVariant& mensajeFinal);
    void _finalizarEscaneo(std::optional<QString> errorConexion = std::nullopt);
    void progresoAutodeteccion(const QVariant& mensaje);
    void finAutodeteccion(const QString& textoError, const QVariant& mensajeFinal);
    void _finalizarAutodeteccion();
    void error(const QString& texto) const;
    void info(const QString& texto) const;

    QStringList _puertos;
    std::optional<QString> _puertoSeleccionado;
    int _baudRate = 9600;
    Paridad _paridad = Paridad::ninguna;
    QString _desdeCtrl = QStringLiteral("1");
    QString _hastaCtrl = QStringLiteral("247");
    QString _timeoutCtrl = QStringLiteral("300");

    bool _escaneando = false;
    bool _cancelarSolicitado = false;
    int _direccionActual = 0;
    int _direccionesProbadas = 0;
    int _totalDirecciones = 0;
    std::optional<QString> _errorConexion;
    std::vector<ModbusDispositivo> _dispositivos;
    QPointer<TrabajoBus> _escaneo;
    int _timeoutEscaneo = 300;
    QString _puertoEscaneo;

    bool _autodetectando = false;
    bool _cancelarAutoSolicitado = false;
    int _comboActual = 0;
    int _totalCombos = 0;
    std::optional<int> _baudProbando;
    std::optional<Paridad> _paridadProbando;
    int _direccionAuto = 0;
    QPointer<TrabajoBus> _autodeteccion;
    int _timeoutAuto = 300;

    Mensaje _mostrarError;
    Mensaje _mostrarInfo;

    std::vector<ParametrosVentanaMapeado> _ventanasMapeado;
    std::set<int> _cerrandoMapeado;
    std::vector<ParametrosVentanaMapeado> _ventanasLibreria;
    std::set<QString> _cerrandoLibreria;
    std::vector<ParametrosVentanaGrafica> _ventanasGrafica;
    std::set<int> _cerrandoGrafica;
    std::set<int> _anclandoGrafica;
    std::map<int, GraficaMapeadoController*> _controladoresGrafica;
    bool _desechado = false;
};
