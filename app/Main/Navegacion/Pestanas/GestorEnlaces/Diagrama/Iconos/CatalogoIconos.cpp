#include "CatalogoIconos.h"

#include "IconosSalas.h"
#include "RegistroIconos.h"

#include <QSet>

#include <array>

using namespace Qt::StringLiterals;

namespace CatalogoIconosInterno {

constexpr bool activa = true;
constexpr bool quieta = false;

// Un estado con el valor que lo elige (o ninguno).
VarianteIcono estado(const QString& id, const QString& nombre, std::optional<double> valor, bool esActiva)
{
    return VarianteIcono{id, nombre, capasProvisionales(), valor, {}, {}, esActiva};
}

// Un estado elegido por el rango [minimo, maximo).
VarianteIcono tramo(const QString& id, const QString& nombre, std::optional<double> minimo,
                    std::optional<double> maximo)
{
    return VarianteIcono{id, nombre, capasProvisionales(), {}, minimo, maximo, activa};
}

PunteroIcono miembro(const QString& id, const QString& nombre, QList<VarianteIcono> estados,
                     QList<PuertoIcono> puertos = {}, std::optional<QRgb> tinta = std::nullopt,
                     std::optional<QString> grupo = std::nullopt)
{
    return std::make_shared<const DefinicionIcono>(id, nombre, std::move(estados), std::move(grupo),
                                                   std::move(puertos), tinta);
}

constexpr QRgb tintaNavegacion = 0xFF2B2F36;

PunteroIcono alarma()
{
    return miembro(u"alarma"_s, u"Alarma"_s,
                   {estado(u"off"_s, u"Sin alarma"_s, 0, quieta), estado(u"on"_s, u"En alarma"_s, 1, activa),
                    estado(u"reconocida"_s, u"Reconocida"_s, {}, activa),
                    estado(u"aviso"_s, u"Aviso"_s, {}, activa),
                    estado(u"silenciada"_s, u"Silenciada"_s, {}, quieta),
                    estado(u"sin_comunicacion"_s, u"Sin comunicación"_s, {}, quieta)});
}

PunteroIcono bomba()
{
    return miembro(u"bomba"_s, u"Bomba"_s,
                   {estado(u"off"_s, u"Parada"_s, 0, quieta), estado(u"on"_s, u"En marcha"_s, 1, activa)},
                   {PuertoIcono{{77, 6}, {0, -1}, 14}, PuertoIcono{{77, 94}, {0, 1}, 14}});
}

PunteroIcono encendido()
{
    return miembro(u"encendido"_s, u"Encendido"_s,
                   {estado(u"off"_s, u"Apagado"_s, 0, quieta), estado(u"on"_s, u"Encendido"_s, 1, activa)});
}

PunteroIcono modo()
{
    return miembro(
        u"modo"_s, u"Modo"_s,
        {estado(u"calor"_s, u"Calor"_s, 1, activa), estado(u"calor_off"_s, u"Calor apagado"_s, 5, quieta),
         estado(u"frio"_s, u"Frío"_s, 2, activa), estado(u"frio_off"_s, u"Frío apagado"_s, 6, quieta),
         estado(u"auto"_s, u"Automático"_s, 3, activa), estado(u"manual"_s, u"Manual"_s, 4, activa)});
}

// Los iconos de dos estados apagado (0) / en marcha (1, activa).
PunteroIcono dosEstados(const QString& id, const QString& nombre, const QString& apagado,
                        const QString& marcha, std::optional<QString> grupo = std::nullopt)
{
    return miembro(id, nombre, {estado(u"off"_s, apagado, 0, quieta), estado(u"on"_s, marcha, 1, activa)}, {},
                   std::nullopt, std::move(grupo));
}

PunteroIcono modoAuto()
{
    return miembro(
        u"modo_auto"_s, u"Modo auto / manual"_s,
        {estado(u"auto"_s, u"Automático"_s, 1, activa), estado(u"manual"_s, u"Manual"_s, 0, activa)});
}

PunteroIcono presion()
{
    return miembro(u"presion"_s, u"Presión"_s,
                   {estado(u"normal"_s, u"Manómetro"_s, {}, activa), estado(u"baja"_s, u"Baja"_s, {}, activa),
                    estado(u"alta"_s, u"Alta"_s, {}, activa)});
}

PunteroIcono reset()
{
    return miembro(
        u"reset"_s, u"Reset"_s,
        {estado(u"reset"_s, u"Reset"_s, {}, activa), estado(u"inactivo"_s, u"Inactivo"_s, {}, quieta)});
}

PunteroIcono temperatura()
{
    return miembro(u"temperatura"_s, u"Temperatura"_s,
                   {estado(u"normal"_s, u"Termómetro"_s, {}, activa),
                    estado(u"fria"_s, u"Fría"_s, {}, activa),
                    estado(u"caliente"_s, u"Caliente"_s, {}, activa)});
}

PunteroIcono valvula()
{
    return miembro(
        u"valvula"_s, u"Válvula"_s,
        {estado(u"cerrada"_s, u"Cerrada"_s, 0, quieta), estado(u"abierta"_s, u"Abierta"_s, 1, activa)},
        {PuertoIcono{{0, 63}, {-1, 0}, 22}, PuertoIcono{{100, 63}, {1, 0}, 22}});
}

PunteroIcono ventilador()
{
    return miembro(u"ventilador"_s, u"Ventilador"_s,
                   {estado(u"off"_s, u"Parado"_s, 0, quieta), estado(u"lento"_s, u"Lento"_s, 1, activa),
                    estado(u"medio"_s, u"Medio"_s, 2, activa), estado(u"rapido"_s, u"Rápido"_s, 3, activa),
                    estado(u"auto"_s, u"Automático"_s, 4, activa),
                    estado(u"silencioso"_s, u"Silencioso"_s, 5, activa)});
}

PunteroIcono humedad()
{
    return miembro(u"humedad"_s, u"Humedad"_s,
                   {tramo(u"seca"_s, u"Seca"_s, {}, 30), tramo(u"normal"_s, u"Normal"_s, 30, 65),
                    tramo(u"humeda"_s, u"Húmeda"_s, 65, {})});
}

PunteroIcono deposito()
{
    return miembro(u"deposito"_s, u"Nivel de depósito"_s,
                   {tramo(u"vacio"_s, u"Vacío"_s, {}, 10), tramo(u"bajo"_s, u"Bajo"_s, 10, 35),
                    tramo(u"medio"_s, u"Medio"_s, 35, 65), tramo(u"alto"_s, u"Alto"_s, 65, 90),
                    tramo(u"lleno"_s, u"Lleno"_s, 90, {})},
                   {PuertoIcono{{10, 17.5}, {-1, 0}, 7}, PuertoIcono{{90, 83.5}, {1, 0}, 7}});
}

PunteroIcono bombaCalor()
{
    return miembro(u"bomba_calor"_s, u"Bomba de calor"_s,
                   {estado(u"off"_s, u"Parada"_s, 0, quieta), estado(u"frio"_s, u"Frío"_s, 1, activa),
                    estado(u"calor"_s, u"Calor"_s, 2, activa)});
}

// Un solo estado "normal" en marcha.
PunteroIcono unEstado(const QString& id, const QString& nombre, std::optional<QRgb> tinta = std::nullopt)
{
    return miembro(id, nombre, {estado(u"normal"_s, nombre, {}, activa)}, {}, tinta);
}

// volver (false) o siguiente (true).
PunteroIcono flecha(bool adelante)
{
    return adelante ? unEstado(u"siguiente"_s, u"Siguiente"_s, tintaNavegacion)
                    : unEstado(u"volver"_s, u"Volver"_s, tintaNavegacion);
}

PunteroIcono pulsar()
{
    return miembro(
        u"pulsar"_s, u"Pulsar"_s,
        {estado(u"pulsar"_s, u"Pulsando"_s, 1, activa), estado(u"quieto"_s, u"Quieto"_s, 0, quieta)});
}

PunteroIcono filtro()
{
    return miembro(u"filtro"_s, u"Filtro"_s,
                   {estado(u"limpio"_s, u"Limpio"_s, 0, activa), estado(u"sucio"_s, u"Sucio"_s, 1, activa),
                    estado(u"obstruido"_s, u"Obstruido"_s, 2, activa)});
}

PunteroIcono caudalimetro()
{
    return miembro(u"caudalimetro"_s, u"Caudalímetro"_s,
                   {estado(u"parado"_s, u"Sin caudal"_s, 0, quieta),
                    estado(u"bajo"_s, u"Caudal bajo"_s, 1, activa),
                    estado(u"alto"_s, u"Caudal alto"_s, 2, activa)});
}

PunteroIcono valvula3v()
{
    return miembro(u"valvula_3v"_s, u"Válvula 3 vías"_s,
                   {estado(u"a"_s, u"Paso A"_s, 0, activa), estado(u"b"_s, u"Paso B"_s, 1, activa),
                    estado(u"mezcla"_s, u"Mezcla"_s, 2, activa),
                    estado(u"cerrada"_s, u"Cerrada"_s, 3, quieta)},
                   {PuertoIcono{{0, 63}, {-1, 0}, 22}, PuertoIcono{{100, 63}, {1, 0}, 22},
                    PuertoIcono{{50, 100}, {0, 1}, 22}});
}

PunteroIcono candado()
{
    return miembro(
        u"candado"_s, u"Candado"_s,
        {estado(u"abierto"_s, u"Abierto"_s, 0, quieta), estado(u"cerrado"_s, u"Cerrado"_s, 1, activa)});
}

PunteroIcono consignaTemperatura()
{
    return miembro(u"consigna_temperatura"_s, u"Consigna de temperatura"_s,
                   {estado(u"en_consigna"_s, u"En consigna"_s, {}, activa),
                    estado(u"calentando"_s, u"Calentando"_s, {}, activa),
                    estado(u"enfriando"_s, u"Enfriando"_s, {}, activa)});
}

PunteroIcono consignaHumedad()
{
    return miembro(u"consigna_humedad"_s, u"Consigna de humedad"_s,
                   {estado(u"en_consigna"_s, u"En consigna"_s, {}, activa),
                    estado(u"humidificando"_s, u"Humidificando"_s, {}, activa),
                    estado(u"deshumidificando"_s, u"Deshumidificando"_s, {}, activa)});
}

// Los dos planos salen de la misma rutina; el rotulado y los trazos propios llegan con su dibujo.
PunteroIcono plano(const QString& id, const QString& nombre)
{
    return dosEstados(id, nombre, u"Apagado"_s, u"Encendido"_s, u"Planos"_s);
}

PunteroIcono ojo()
{
    return miembro(u"ojo"_s, u"Ojo"_s,
                   {estado(u"cerrado"_s, u"Cerrado"_s, 0, quieta),
                    estado(u"observando"_s, u"Observando"_s, 1, activa),
                    estado(u"alerta"_s, u"Alerta"_s, 2, quieta)});
}

PunteroIcono wifi()
{
    return miembro(u"wifi"_s, u"Wifi"_s,
                   {estado(u"sin_senal"_s, u"Sin señal"_s, 0, quieta),
                    estado(u"debil"_s, u"Débil"_s, 1, quieta), estado(u"media"_s, u"Media"_s, 2, quieta),
                    estado(u"buena"_s, u"Buena"_s, 3, activa)});
}

PunteroIcono red()
{
    return miembro(u"red"_s, u"Red"_s,
                   {estado(u"desconectada"_s, u"Desconectada"_s, 0, quieta),
                    estado(u"conectada"_s, u"Conectada"_s, 1, activa),
                    estado(u"error"_s, u"Error"_s, 2, quieta)});
}

PunteroIcono manual()
{
    return miembro(u"manual"_s, u"Manual"_s,
                   {estado(u"normal"_s, u"Manual"_s, {}, activa),
                    estado(u"esquema"_s, u"Esquema eléctrico"_s, {}, quieta)});
}

QList<PunteroIcono> construir()
{
    QList<PunteroIcono> lista{
        alarma(),
        bomba(),
        encendido(),
        modo(),
        dosEstados(u"calor"_s, u"Calor"_s, u"Apagado"_s, u"Calentando"_s),
        dosEstados(u"compresor"_s, u"Compresor"_s, u"Parado"_s, u"En marcha"_s),
        dosEstados(u"etiqueta"_s, u"Etiqueta ON/OFF"_s, u"OFF"_s, u"ON"_s),
        dosEstados(u"frio"_s, u"Frío"_s, u"Apagado"_s, u"Enfriando"_s),
        modoAuto(),
        presion(),
        reset(),
        temperatura(),
        valvula(),
        dosEstados(u"ventilacion"_s, u"Ventilación"_s, u"Apagada"_s, u"En marcha"_s),
        ventilador(),
        humedad(),
        deposito(),
        dosEstados(u"consumo"_s, u"Consumo eléctrico"_s, u"Sin consumo"_s, u"Consumiendo"_s),
        dosEstados(u"bombilla"_s, u"Bombilla"_s, u"Apagada"_s, u"Encendida"_s),
        bombaCalor(),
        flecha(false),
        flecha(true),
        unEstado(u"casa"_s, u"Casa"_s, tintaNavegacion),
        unEstado(u"menu"_s, u"Menú"_s),
        unEstado(u"info"_s, u"Información"_s),
        unEstado(u"ajustes"_s, u"Ajustes"_s),
        dosEstados(u"resistencia"_s, u"Resistencia"_s, u"Apagada"_s, u"Calentando"_s),
        pulsar(),
        filtro(),
        caudalimetro(),
        valvula3v(),
        candado(),
        unEstado(u"grafica"_s, u"Gráfica"_s),
        unEstado(u"tecnico"_s, u"Técnico"_s),
    };
    lista.append(iconosSalas());
    lista.append(consignaTemperatura());
    lista.append(consignaHumedad());
    lista.append(plano(u"plano_cubierta"_s, u"Plano de cubierta"_s));
    lista.append(plano(u"plano_planta"_s, u"Plano de planta"_s));
    lista.append(ojo());
    lista.append(wifi());
    lista.append(red());
    lista.append(manual());
    return lista;
}

bool oculto(const QString& id)
{
    return id == u"calor"_s || id == u"frio"_s || id == u"modo_auto"_s;
}

} // namespace CatalogoIconosInterno

const QList<PunteroIcono>& iconosIntegrados()
{
    static const QList<PunteroIcono> lista = CatalogoIconosInterno::construir();
    return lista;
}

QList<PunteroCapa> capasProvisionales()
{
    // Un cuadrado redondeado gris claro del tamaño del lienzo; compartido, como toda capa inmutable.
    static const QList<PunteroCapa> capas = [] {
        auto fondo = std::make_shared<FormaIcono>();
        fondo->forma = Forma::rect(4, 4, 92, 92, 14);
        fondo->relleno = 0xFFE3E6EA;
        fondo->trazo = 0xFF9AA1AB;
        fondo->grosor = 2;
        return QList<PunteroCapa>{fondo};
    }();
    return capas;
}

PunteroIcono definicionIcono(const std::optional<QString>& id)
{
    if (!id)
        return nullptr;
    return RegistroIconos::instancia().porId(*id);
}

QList<PunteroIcono> catalogoIconos()
{
    return catalogoIconos(RegistroIconos::instancia());
}

QList<PunteroIcono> catalogoIconos(const RegistroIconos& registro)
{
    return registro.todos();
}

QList<PunteroIcono> iconosSeleccionables()
{
    return iconosSeleccionables(catalogoIconos());
}

QList<PunteroIcono> iconosSeleccionables(const QList<PunteroIcono>& catalogo)
{
    QList<PunteroIcono> r;
    r.reserve(catalogo.size());
    for (const auto& d : catalogo)
        if (!CatalogoIconosInterno::oculto(d->id()))
            r.append(d);
    return r;
}

QList<GrupoIconos> iconosPorGrupo()
{
    return iconosPorGrupo(catalogoIconos());
}

QList<GrupoIconos> iconosPorGrupo(const QList<PunteroIcono>& catalogo)
{
    const QString general = u"General"_s;
    QList<GrupoIconos> grupos{{general, {}}};
    for (const auto& d : iconosSeleccionables(catalogo)) {
        const QString nombre = d->grupo().value_or(general);
        auto it = std::find_if(grupos.begin(), grupos.end(),
                               [&](const GrupoIconos& g) { return g.first == nombre; });
        if (it == grupos.end())
            grupos.append({nombre, {d}});
        else
            it->second.append(d);
    }
    grupos.removeIf([](const GrupoIconos& g) { return g.second.isEmpty(); });
    return grupos;
}

Forma rafaga(double x0, double y, double x1, double r, bool abajo)
{
    const double e = abajo ? -1 : 1;
    Forma f;
    f.m(x0, y);
    f.l(x1, y);
    f.c(x1 + 1.3 * r, y, x1 + 1.3 * r, y - 2 * r * e, x1, y - 2 * r * e);
    f.c(x1 - 0.8 * r, y - 2 * r * e, x1 - 0.9 * r, y - r * e, x1 - 0.3 * r, y - r * e);
    return f;
}
