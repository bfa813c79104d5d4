#pragma once

// Clase concreta de un elemento, para despachar sin conversiones dinámicas. Cada valor salvo
// `desconocido` tiene su fila en CatalogoTipos, en este mismo orden.
enum class TipoElemento
{
    texto,
    tuberia,
    imagen,
    parametro,
    modelo3d,
    boton,
    icono,
    leyenda,
    html,
    forma,
    contenedor,
    alarmas,
    grafica,
    mapa,
    carrusel,
    tarjeta,
    diagnostico,
    ajustes,
    conexion,
    tiempo,
    vencimiento,
    desconocido
};
