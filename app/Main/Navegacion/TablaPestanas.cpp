#include "TablaPestanas.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace TablaPestanasInterno {

NavItem hacer(IconoMaterial icono, QString etiqueta, bool enGrupo)
{
    NavItem item{icono, icono, std::move(etiqueta), std::nullopt};
    if (enGrupo)
        item.grupo = TablaPestanas::grupoHerramientas();
    return item;
}

} // namespace TablaPestanasInterno

const GrupoNav& TablaPestanas::grupoHerramientas()
{
    static const GrupoNav grupo{u"Herramientas"_s, Iconos::herramientas, Iconos::herramientas};
    return grupo;
}

const NavItem& TablaPestanas::item(Pestana pestana)
{
    using TablaPestanasInterno::hacer;
    static const NavItem inicio = hacer(Iconos::inicio, u"Inicio"_s, false);
    static const NavItem st = hacer(Iconos::servicioTecnico, u"Servicio Técnico"_s, false);
    static const NavItem enlaces = hacer(Iconos::panel, u"Mis Instalaciones"_s, false);
    static const NavItem archivos = hacer(Iconos::carpeta, u"Archivos"_s, false);
    static const NavItem planificacion = hacer(Iconos::edificio, u"Planificación"_s, false);
    static const NavItem modbus = hacer(Iconos::sensores, u"Escáner Modbus"_s, true);
    static const NavItem velmora = hacer(Iconos::monitorCorazon, u"Velmora Intelligence"_s, true);
    static const NavItem simuladores = hacer(Iconos::ciencia, u"Simuladores"_s, true);
    static const NavItem qr = hacer(Iconos::codigoQr, u"Códigos QR"_s, true);
    static const NavItem usuarios = hacer(Iconos::personas, u"Usuarios y Configuración"_s, false);
    static const NavItem ajustes = hacer(Iconos::ajustes, u"Ajustes"_s, false);
    static const NavItem ninguna;
    switch (pestana) {
    case Pestana::Inicio:
        return inicio;
    case Pestana::ServicioTecnico:
        return st;
    case Pestana::GestorEnlaces:
        return enlaces;
    case Pestana::Archivos:
        return archivos;
    case Pestana::Planificacion:
        return planificacion;
    case Pestana::EscanerModbus:
        return modbus;
    case Pestana::VelmoraIntelligence:
        return velmora;
    case Pestana::Simuladores:
        return simuladores;
    case Pestana::CodigosQr:
        return qr;
    case Pestana::Usuarios:
        return usuarios;
    case Pestana::Ajustes:
        return ajustes;
    case Pestana::Ninguna:
        break;
    }
    return ninguna;
}

std::vector<TablaPestanas::Pestana> TablaPestanas::pestanas(const DerechosUsuario& d)
{
    std::vector<Pestana> lista;
    lista.push_back(Pestana::Inicio);
    if (d.verTabSt)
        lista.push_back(Pestana::ServicioTecnico);
    if (d.verTabEnlaces)
        lista.push_back(Pestana::GestorEnlaces);
    if (d.verTabArchivos)
        lista.push_back(Pestana::Archivos);
    if (d.verTabInstalaciones)
        lista.push_back(Pestana::Planificacion);
    if (d.verTabModbus)
        lista.push_back(Pestana::EscanerModbus);
    if (d.verTabVelmora)
        lista.push_back(Pestana::VelmoraIntelligence);
    if (d.verTabSimuladores)
        lista.push_back(Pestana::Simuladores);
    if (d.verTabQr)
        lista.push_back(Pestana::CodigosQr);
    if (d.esAdmin() || d.verTabUsuarios)
        lista.push_back(Pestana::Usuarios);
    lista.push_back(Pestana::Ajustes);
    return lista;
}

std::vector<NavItem> TablaPestanas::items(const DerechosUsuario& derechos)
{
    std::vector<NavItem> lista;
    for (Pestana p : pestanas(derechos))
        lista.push_back(item(p));
    return lista;
}

std::optional<int> TablaPestanas::posicionEnlaces(const DerechosUsuario& d)
{
    if (!d.verTabEnlaces)
        return std::nullopt;
    return d.verTabSt ? 2 : 1;
}

std::optional<int> TablaPestanas::posicionModbus(const DerechosUsuario& d)
{
    if (!d.verTabModbus)
        return std::nullopt;
    return 1 + int(d.verTabSt) + int(d.verTabEnlaces) + int(d.verTabArchivos) + int(d.verTabInstalaciones);
}
