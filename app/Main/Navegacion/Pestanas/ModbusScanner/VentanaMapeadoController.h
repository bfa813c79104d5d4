#pragma once

#include "app_export.h"

#include "FilasRegistrosMapeado.h"
#include "InterpretacionModbus.h"
#include "LibreriaModbus.h"
#include "ParametrosVentanas.h"

#include "Bus/ElementosModbus.h"

#include "Plataforma/Serie/PuertoSerie.h"
#include "Plataforma/Toolkit/Notificador.h"

#include <QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <variant>

class Caja;
class CanalRespuesta;
class GraficaMapeadoController;
class TrabajadorBus;
class TrabajoBus;

// La espera de una escritura de la ventana: se resuelve una sola vez (con el resultado, o con uno vacío al
// vencer el plazo o si el trabajo acaba sin contestar).
class APP_EXPORT EsperaEscrituraMapeado : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void resolver(bool ok, bool rechazada, bool noEscribible);
    bool resuelta() const { return _resuelta; }
    bool ok() const { return _ok; }
    bool rechazada() const { return _rechazada; }
    bool noEscribible() const { return _noEscribible; }

signals:
    void hecha();

private:
    bool _resuelta = false;
    bool _ok = false;
    bool _rechazada = false;
    bool _noEscribible = false;
};

// Los diálogos de archivo de la exportación y la comparación: completan con la ruta elegida, o ninguna si se
// cancelan. La vista pone los de Qt; las pruebas, los suyos.
struct DialogosArchivoMapeado
{
    std::function<QCoro::Task<std::optional<QString>>(QString nombreSugerido)> guardar;
    std::function<QCoro::Task<std::optional<QString>>()> abrir;
};

// El estado de una ventana de mapeado de un esclavo: los valores que encuentran los barridos, el modo en
// vivo, la comprobación de la librería aplicada, las interpretaciones y las marcas de no escribible con sus
// cajas, las escrituras y el intercambio con Excel. Arranca y vigila sus trabajos del bus (un barrido o una
// lectura en vivo a la vez, más la comprobación y las escrituras), todo en el hilo de la interfaz; la vista
// lee sus getters tras cada `cambiado()` y llama a sus operaciones. Al crearse carga las cajas, siembra los
// puntos de la librería y, en una ventana de librería, empieza la comprobación.
class APP_EXPORT VentanaMapeadoController : public Notificador
{
    Q_OBJECT
public:
    // La gráfica en vivo de un esclavo (flotante o anclada en el menú), o ninguna.
    using ControladorGraficaDe = std::function<GraficaMapeadoController*(int esclavo)>;
    using ValorEscritura = std::variant<bool, qint64>;

    static constexpr double anchoVentana = 560;
    static constexpr double altoVentana = 680;
    // Lo que una escritura espera su resultado además del tiempo de espera de la línea.
    static constexpr int margenEscrituraMs = 2500;

    VentanaMapeadoController(ParametrosVentanaMapeado parametros, QSizeF tamanoArea,
                             ControladorGraficaDe controladorGraficaDe = {}, QObject* padre = nullptr);
    ~VentanaMapeadoController() override;

    // La posición dentro del área con la ventana entera a la vista (0 en un eje donde no cabe).
    static QPointF acotar(QPointF posicion, QSizeF area);

    const ParametrosVentanaMapeado& parametros() const { return _parametros; }
    bool esModoLibreria() const { return _parametros.libreria.has_value(); }
    QPointF posicionInicial() const { return _posicion; }
    void fijarDialogos(DialogosArchivoMapeado dialogos) { _dialogos = std::move(dialogos); }

    // Lo que lee la vista.
    const std::set<int>& tiposSeleccionados() const { return _tiposSeleccionados; }
    const QString& inicioCtrl() const { return _inicioCtrl; }
    const QString& finCtrl() const { return _finCtrl; }
    void fijarInicioCtrl(const QString& texto) { _inicioCtrl = texto; }
    void fijarFinCtrl(const QString& texto) { _finCtrl = texto; }
    // Añade o quita el tipo; no hace nada durante un barrido o el modo en vivo.
    void alternarTipo(int tipo);
    bool escaneando() const { return _escaneando; }
    bool enVivo() const { return _enVivo; }
    int tipoActual() const { return _tipoActual; }
    int direccionActual() const { return _direccionActual; }
    const std::optional<QString>& error() const { return _error; }
    const std::map<DireccionModbus, ValorModbus>& valores() const { return _valores; }
    const std::set<int>& tiposNoSoportados() const { return _tiposNoSoportados; }
    const std::map<DireccionModbus, Interpretacion>& interpretaciones() const { return _interpretaciones; }
    const std::set<DireccionModbus>& noEscribibles() const { return _noEscribibles; }
    bool verificando() const { return _verificando; }
    int verificadas() const { return _verificadas; }
    int totalVerificar() const { return _totalVerificar; }
    bool verificada() const { return _verificada; }
    int encontradas() const { return _encontradas; }
    bool exportando() const { return _exportando; }
    bool importando() const { return _importando; }
    const std::optional<std::map<DireccionModbus, QString>>& comparacion() const { return _comparacion; }
    const std::optional<QString>& archivoComparacion() const { return _archivoComparacion; }
    // Las líneas de la lista de registros con el estado de ahora.
    std::vector<FilaResultado> filas() const;
    // Las mismas, guardadas: tras un mensaje que solo trae valores de direcciones ya listadas se cambian
    // esas líneas y no se rehacen todas.
    const std::vector<FilaResultado>& lineas();
    // Sube con cada cambio de la forma de las líneas (tipos, comparación, interpretaciones, direcciones).
    quint64 versionLineas() const { return _versionLineas; }

    // Los trabajos.
    void iniciar();
    void alternarVivo();
    void detener();
    // Completa con true si el esclavo aceptó el valor: un booleano para una bobina, un entero para un
    // registro. En modo en vivo la escribe la propia lectura, que tiene el puerto.
    QCoro::Task<bool> escribirValor(int tipo, int direccion, ValorEscritura valor);
    void guardarInterpretacion(int tipo, int direccion, const Interpretacion& interpretacion);
    void marcarNoEscribible(int tipo, int direccion);
    // El número que recibe la gráfica de un valor leído (con la interpretación dada o, sin ella, la de la
    // ventana), y la interpretación de la librería para una serie con máscara (ninguna sin máscara).
    std::optional<double> valorGraficable(int tipo, int direccion, const ValorModbus& valor,
                                          const std::optional<Interpretacion>& interpretacion) const;
    std::optional<Interpretacion> interpretacionParaSerie(int tipo, int direccion, int mascara) const;

    // Excel.
    QCoro::Task<> exportarAExcel();
    QCoro::Task<> importarYCompararExcel();
    void quitarComparacion();

    // La ventana se va: a un trabajo con canal de órdenes se le pide "cancelar" y se le deja la gracia; lo
    // que llegue después no cambia nada.
    void dispose();
    bool desechado() const { return _desechado; }

signals:
    // Un mensaje corto para el usuario: un error, o un éxito ("Exportado: ", "Comparando con ").
    void mensaje(const QString& texto, bool exito);

private:
    void sembrarValoresDesdeLibreria();
    void sembrarInterpretacionesDesdeLibreria();
    void cargarInterpretaciones();
    void cargarNoEscribibles();
    QString textoVigilante() const;
    void progresoSweep(const QVariant& mensaje);
    void progresoVivo(const QVariant& mensaje);
    void finTrabajo(const QString& error);
    void alimentarGrafica(int tipo, int direccion, const ValorModbus& valor);
    void verificarLibreria();
    void mensajeVerificacion(const QVariant& mensaje);
    void finalizarVerificacionLibreria(std::optional<QString> error);
    void enviarEscriturasVivo();
    void resolverEscriturasVivo();
    bool ocupado() const { return _escaneando || _enVivo; }
    EntradaFilas entradaFilas() const;
    // Guarda el valor leído de una dirección: una dirección nueva cambia la forma de las líneas.
    void ponerValor(DireccionModbus par, const ValorModbus& valor);
    void cambiarForma() { ++_versionLineas; }

    ParametrosVentanaMapeado _parametros;
    QSizeF _tamanoArea;
    ControladorGraficaDe _controladorGraficaDe;
    DialogosArchivoMapeado _dialogos;
    QPointF _posicion;
    QString _prefijoClaves;

    std::set<int> _tiposSeleccionados{1, 2, 3, 4};
    QString _inicioCtrl = QStringLiteral("0");
    QString _finCtrl = QStringLiteral("65535");
    bool _escaneando = false;
    bool _enVivo = false;
    int _tipoActual = 3;
    int _direccionActual = 0;
    std::optional<QString> _error;
    std::map<DireccionModbus, ValorModbus> _valores;
    std::set<int> _tiposNoSoportados;
    std::map<DireccionModbus, Interpretacion> _interpretaciones;
    QPointer<Caja> _cajaInterpretaciones;
    std::set<DireccionModbus> _noEscribibles;
    QPointer<Caja> _cajaNoEscribibles;
    bool _exportando = false;
    bool _importando = false;
    std::optional<std::map<DireccionModbus, QString>> _comparacion;
    std::optional<QString> _archivoComparacion;

    // El barrido y la lectura en vivo (nunca los dos), cada uno con su vigilante y su gracia.
    QPointer<TrabajoBus> _sweep;
    QPointer<TrabajoBus> _vivo;

    // La comprobación de la librería, sin vigilante.
    bool _verificando = false;
    int _verificadas = 0;
    int _totalVerificar = 0;
    bool _verificada = false;
    int _encontradas = 0;
    QPointer<TrabajadorBus> _workerVerificacion;
    QPointer<CanalRespuesta> _respuestasVerificacion;

    // Las escrituras que hace la lectura en vivo, por id: las que esperan su canal de órdenes y las enviadas.
    int _siguienteEscritura = 0;
    std::map<int, QPointer<EsperaEscrituraMapeado>> _escriturasVivo;
    std::map<int, QVariant> _ordenesSinEnviar;

    quint64 _versionLineas = 0;
    std::vector<DireccionModbus> _valoresCambiados;
    ListaLineasMapeado _lineas;

    bool _desechado = false;
};
