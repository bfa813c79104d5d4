#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <chrono>

// Fichas de estilo del shell y del inicio de sesión: colores por significado, texto, espaciado,
// radios y duraciones. Los widgets usan estos nombres, nunca literales; los colores que lleva un
// documento de diagrama son datos y no están aquí. Un color es un QRgb con su alfa (0xAARRGGBB).
namespace Tokens {

// ─── Paleta ────────────────────────────────────────────────────────────────────────────────────

// Marca.
inline constexpr QRgb rojoMarca = 0xFFBE2918;
inline constexpr QRgb rojoMarcaClaro = 0xFFD3382B; // franja bajo la barra de marca
inline constexpr QRgb rojoMarcaSuave = 0xFFF9EAE8; // disco de acento sobre blanco

// Acentos.
inline constexpr QRgb rojoAviso = 0xFFD94C3B; // pendientes y errores de un asistente
inline constexpr QRgb verdeExito = 0xFF63A830;
inline constexpr QRgb naranjaProfundo = 0xFFE65100; // personificación
inline constexpr QRgb ambar = 0xFFFFB300;
inline constexpr QRgb ambarSuave = 0xFFFFF3E0;

// Básicos.
inline constexpr QRgb blanco = 0xFFFFFFFF;
inline constexpr QRgb negro = 0xFF000000;
inline constexpr QRgb transparente = 0x00000000;

// Texto sobre superficies claras.
inline constexpr QRgb textoFuerte = 0xFF1A1A1A;
inline constexpr QRgb textoPrincipal = 0xDE000000;  // negro al 87 %
inline constexpr QRgb textoCuerpo = 0xA6000000;     // negro al 65 %
inline constexpr QRgb textoSecundario = 0x73000000; // negro al 45 %
inline constexpr QRgb textoEncabezado = 0xFF444444;
inline constexpr QRgb textoMedio = 0xFF555555;
inline constexpr QRgb textoTenue = 0xFF888888;
inline constexpr QRgb textoApagado = 0xFF999999;
inline constexpr QRgb textoLeyenda = 0xFF9E9E9E;
inline constexpr QRgb textoVacio = 0xFFAAAAAA; // un dato sin valor

// Iconos y entradas de menú sobre blanco.
inline constexpr QRgb iconoAccion = 0xFF666666;
inline constexpr QRgb textoMenu = 0xFF333333;
inline constexpr QRgb iconoDeshabilitado = 0xFFBBBBBB;

// Superficies.
inline constexpr QRgb fondoPagina = 0xFFF1F1F1;
inline constexpr QRgb superficieSuave = 0xFFFAFAFA;
inline constexpr QRgb fondoExito = 0xFFEAF3DE;
inline constexpr QRgb fondoError = 0xFFFCEBEB;

// Bordes.
inline constexpr QRgb bordeTarjeta = 0x0F000000; // negro al 6 %, tarjetas blancas y separadores
inline constexpr QRgb bordeCristal = 0xC8FFFFFF; // filo claro de un panel translúcido

// Sombras y velos.
inline constexpr QRgb veloEncima = 0x0A000000; // fila bajo el puntero
inline constexpr QRgb barrera = 0x52000000;    // negro al 32 % bajo un panel modal
inline constexpr QRgb sombraFlotante = 0x38000000;
inline constexpr QRgb sombraMenu = 0x28000000;
inline constexpr QRgb sombraLateral = 0x1A000000; // borde izquierdo del área de páginas
inline constexpr QRgb sombraBordeFuerte = 0x17000000;
inline constexpr QRgb sombraBordeSuave = 0x06000000;

// Compartidos por varias pantallas: las fichas de cada pantalla los nombran en lugar de repetir el valor.
inline constexpr QRgb rojoMarcaFondo = 0xFFCA2D1B;       // fondo rojo de una tarjeta o miniatura de enlace
inline constexpr QRgb verdeCorrecto = 0xFF3A9A5C;        // resuelto, confirmado, escrito; severidad baja
inline constexpr QRgb textoCasiNegro = 0xFF1A1A18;       // títulos y valores destacados de detalle y gestor
inline constexpr QRgb textoGrisCalido = 0xFF6B6A64;      // descripciones; también equipos sin conexión
inline constexpr QRgb textoSecundarioOpaco = 0xFF757575; // gris 600: etiquetas, avisos y mensajes de vacío
inline constexpr QRgb tintaOscura = 0xFF424242;          // gris 800: títulos de aviso, iconos de botón
inline constexpr QRgb tintaGris = 0xFF777777;            // texto de celdas e iconos de cerrar
inline constexpr QRgb rellenoSuave = 0xFFF0F0F0;         // chips y botones secundarios sobre blanco
inline constexpr QRgb rellenoCalido = 0xFFF2F2F0;        // disco de un icono, chip de pendiente
inline constexpr QRgb pista = 0xFFEDEDED;                // pista de una barra de progreso
inline constexpr QRgb fondoGestor = 0xFFF1F2F5;          // fondo del gestor de enlaces y de un diagrama
inline constexpr QRgb sombraCorta = 0x0F000000;          // negro al 6 %, sombra cercana de una tarjeta
inline constexpr QRgb sombraMedia = 0x1F000000;          // negro al 12 %
inline constexpr QRgb sombraElevada = 0x2E000000;        // negro al 18 %, tarjeta o botón que flota
inline constexpr QRgb sombraFuerte = 0x40000000;         // negro al 25 %, bajo un globo o una tarjeta
inline constexpr QRgb veloPie = 0xCC000000;              // negro al 80 %, degradado al pie de una imagen
inline constexpr QRgb bordeClaro = 0xFFECECEC;           // tarjetas y menús sobre blanco
inline constexpr QRgb bordeBoton = 0x1A000000;           // negro al 10 %, botón secundario o flotante
inline constexpr QRgb fondoEncima = 0xFFF4F4F4;          // fila o celda opaca bajo el puntero
inline constexpr QRgb textoInactivo = 0xFF8A8A8A;        // pestaña inactiva, texto de espera

// Mensajes cortos, por significado (los elige quien llama).
namespace Mensaje {
inline constexpr QRgb fondoPorDefecto = 0xDD000000;
inline constexpr QRgb error = 0xFFD32F2F;
inline constexpr QRgb errorMarca = rojoMarca;
inline constexpr QRgb exito = 0xFF2E7D32;
inline constexpr QRgb exitoClaro = 0xFF388E3C;
inline constexpr QRgb exitoVivo = 0xFF4CAF50;
inline constexpr QRgb aviso = 0xFFF57C00; // pendiente
inline constexpr QRgb avisoOscuro = naranjaProfundo;
inline constexpr QRgb neutro = 0xFF424242;
inline constexpr QRgb informacion = 0xFF4A90D9;
inline constexpr QRgb sombra = 0x42000000; // negro al 26 %
} // namespace Mensaje

// Fases de los plazos de garantía y mantenimiento (elemento de vencimiento).
namespace Vencimiento {
inline constexpr QRgb vigente = 0xFF2E9D57;
inline constexpr QRgb porVencer = 0xFFE08A00;
inline constexpr QRgb vencido = 0xFFD32F2F;
inline constexpr QRgb sinFechas = 0xFF9AA0A8; // pendiente o sin contrato
} // namespace Vencimiento

// Barra de título de marca.
namespace Barra {
inline constexpr QRgb sombra = 0x3F000000; // negro al 25 %
inline constexpr QRgb halo = 0x14FFFFFF;   // disco tras un botón
inline constexpr QRgb haloPulsado = 0x1FFFFFFF;
} // namespace Barra

// Pantalla de carga y logo que late.
namespace Carga {
inline constexpr QRgb fondo = 0xFFF7F7F8;
inline constexpr QRgb particulas = 0xFFD7D9DC;
} // namespace Carga
namespace Logo {
inline constexpr QRgb sombraLejana = 0x47000000;
inline constexpr QRgb sombraCercana = sombraLateral;
inline constexpr QRgb brillo = 0x99FFFFFF;
inline constexpr QRgb aro = 0xE6FFFFFF;
inline constexpr QRgb fondoBorde = 0xFFF6F6F6; // el disco, del blanco del centro a este gris
} // namespace Logo

// Menú lateral y barra inferior móvil.
namespace Navegacion {
inline constexpr QRgb iconoReposo = iconoAccion;
inline constexpr QRgb iconoEncima = textoEncabezado;
inline constexpr QRgb iconoReposoMovil = textoVacio;
inline constexpr QRgb bordeTarjetaTenida = 0x96FFFFFF;
inline constexpr QRgb sombraBarraMovil = 0x1E000000;
inline constexpr QRgb cristalArriba = 0xF0FFFFFF;
inline constexpr QRgb cristalAbajo = 0xE1FAFAFA;
} // namespace Navegacion

// Banner de personificación.
namespace Personificacion {
inline constexpr QRgb fondoAvatar = 0xFFFFE0B2;
inline constexpr QRgb fondoTarjeta = 0xEBFFFFFF;
inline constexpr QRgb tinteClaro = 0xFFFFF8E1;
inline constexpr QRgb sombra = 0x1CE65100; // naranja profundo al 11 %
inline constexpr QRgb textoCorreo = 0xFF8D6E63;
} // namespace Personificacion

// Kit del asistente (cabecera, riel, tarjetas, barra inferior).
namespace Asistente {
inline constexpr QRgb inicioProgreso = 0xFFE0533F; // el degradado de la cabecera acaba en rojo marca
inline constexpr QRgb pistaProgreso = pista;
inline constexpr QRgb fondoRail = 0xFFF7F7F7;
inline constexpr QRgb conector = 0xFFE5E5E5;
inline constexpr QRgb bordePendiente = 0xFFCCCCCC;
inline constexpr QRgb segmentoPendiente = 0x14000000;
inline constexpr QRgb sombraCabecera = 0x0D000000;
inline constexpr QRgb sombraTarjeta = 0x09000000;
inline constexpr QRgb bordeTarjeta = 0x0D000000;
inline constexpr QRgb sombraBarra = sombraCorta;
inline constexpr QRgb bordeBotonSecundario = bordeBoton;
} // namespace Asistente

// Paneles flotantes y rejilla reordenable.
namespace GrupoEnlaces {
inline constexpr QRgb fondoMiniatura = rojoMarcaFondo; // cuadro de un enlace sin imagen
inline constexpr QRgb fondoChip = rellenoSuave;
inline constexpr QRgb fondoPanel = 0xFFF6F6F6;
inline constexpr QRgb fondoFilaCerrada = 0xFFFBFBFB;
} // namespace GrupoEnlaces
namespace ListaInstalaciones {
inline constexpr QRgb baja = textoVacio;
inline constexpr QRgb verde = verdeExito;
inline constexpr QRgb amarillo = 0xFFD4A017;
inline constexpr QRgb azul = 0xFF2B7DC8;
inline constexpr QRgb rojo = rojoAviso;
inline constexpr QRgb fondoEtiquetaApagada = 0xFFF3F3F3;
} // namespace ListaInstalaciones
namespace Flotante {
inline constexpr QRgb fondoCerrar = 0xFFF2F2F2;
inline constexpr QRgb iconoCerrar = tintaGris;
} // namespace Flotante
namespace Rejilla {
inline constexpr QRgb brillo = 0x59FFFFFF;      // destello que cruza un hueco
inline constexpr QRgb brilloBorde = 0x00FFFFFF; // sus extremos: blanco sin alfa, no negro
inline constexpr QRgb fondoAviso = 0xFF1F1F1F;  // con alfa 0.78
inline constexpr QRgb bordeAviso = 0x14FFFFFF;
} // namespace Rejilla

// Inicio de sesión, registro y reinicio de contraseña.
namespace Login {
inline constexpr QRgb bordeFoco = 0xFFD37955;   // campo con el foco
inline constexpr QRgb bordeReposo = 0xFFDADADA; // campo de registro en reposo
inline constexpr QRgb bordeControl = 0xFFC8C8C8;
inline constexpr QRgb fondoControl = 0x96FFFFFF;
inline constexpr QRgb textoMarcador = 0xFFC8C8C8;
inline constexpr QRgb tintaSecundaria = 0xFF616161; // texto e iconos secundarios
inline constexpr QRgb tintaEtiqueta = textoSecundarioOpaco;
inline constexpr QRgb tintaVolver = tintaOscura;
inline constexpr QRgb enlace = 0xFF1E63D6;
inline constexpr QRgb fondoFila = 0xFFF7F5F4; // fila de cuenta en reposo
inline constexpr QRgb bordeFila = 0x0A000000;
inline constexpr QRgb iconoQuitar = 0xFFB0B0B0;
inline constexpr QRgb iconoCerrar = 0x8C000000;
inline constexpr QRgb sombraAvatar = 0x0A000000;
inline constexpr QRgb fondoCaja = 0x64F7F7F7; // cajas translúcidas de la pantalla
inline constexpr QRgb bordeCaja = 0x33000000;
inline constexpr QRgb sombraFondo = 0x66000000; // degradado sobre la imagen de fondo
inline constexpr QRgb sombraTarjeta = sombraElevada;
inline constexpr QRgb cristalArriba = 0x6BFFFFFF;
inline constexpr QRgb cristalAbajo = 0x29FFFFFF;
inline constexpr QRgb veloCristal = 0x6EFFFFFF;
inline constexpr QRgb bordeCristal = 0x8CFFFFFF;
inline constexpr QRgb filoCristal = 0x5AFFFFFF;
inline constexpr QRgb barraDesplazamiento = 0x3C000000;
inline constexpr QRgb fondoAviso = 0x1E63A830; // verde de éxito al 12 %
} // namespace Login

// Diálogo de actualización.
namespace Actualizacion {
inline constexpr QRgb fondoAdmin = 0xFFF3F0FA; // panel lila de las notas de administradores
inline constexpr QRgb bordeAdmin = 0xFFDCD3F0;
inline constexpr QRgb puntoAdmin = 0xFF7E57C2;
inline constexpr QRgb pistaProgreso = 0xFFE0E0E0;
} // namespace Actualizacion

// Pantalla sin conexión y sus copias de archivos.
namespace SinConexion {
inline constexpr QRgb fondo = 0xFFF4F5F7;
inline constexpr QRgb rojoProfundo = 0xFF8C1B0F;  // el degradado sin red acaba aquí
inline constexpr QRgb verdeProfundo = 0xFF1B5E20; // y el de conexión recuperada, aquí
inline constexpr QRgb ausente = 0xFF8A8F98;       // copia que ya no está en el dispositivo
} // namespace SinConexion

// Pestaña de ajustes de la cuenta.
namespace Ajustes {
inline constexpr QRgb rojoOscuro = 0xFF8E1B10;    // capa de cerrar sesión
inline constexpr QRgb rojoMuyOscuro = 0xFF5A0F08; // capa de eliminar cuenta, debajo
inline constexpr QRgb inicioFranja = 0xFF6E120A;  // el degradado de la tarjeta acaba en rojo marca
inline constexpr QRgb fondoEditar = rellenoSuave;
} // namespace Ajustes

// Pestañas de detalle de una instalación (controles, alarmas, actividad): chips, etiquetas,
// tarjetas de mensaje y el aviso del cloud.
namespace Detalle {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb grisTexto = textoGrisCalido; // también equipos sin conexión
inline constexpr QRgb rellenoGris = rellenoSuave;
inline constexpr QRgb bordeTarjeta = bordeClaro;
inline constexpr QRgb cabeceraColumna = textoApagado;
} // namespace Detalle

// Gráfica del histórico de un parámetro y sus piezas (franja, burbujas, punto tocado).
namespace Grafica {
inline constexpr QRgb linea = rojoMarca;
inline constexpr QRgb rejilla = 0xFFEEEEEE;
inline constexpr QRgb ejes = textoLeyenda;
inline constexpr QRgb pista = Tokens::pista;
inline constexpr QRgb titulo = 0xFF222222;
inline constexpr QRgb subtitulo = textoApagado;
inline constexpr QRgb valorActual = textoMenu;
inline constexpr QRgb filaRango = 0xFFEFEFEF;
inline constexpr QRgb etiquetaRango = textoVacio;
inline constexpr QRgb burbujaOscura = 0xFF1A1A2E; // también el valor dentro de la burbuja de cristal
inline constexpr QRgb textoBurbuja = 0xFF6B6F7A;
inline constexpr QRgb rellenoPanel = 0xFFF9F9F7; // panel de edición en línea de los controles
inline constexpr QRgb bordePanel = 0xFFE2E1DC;
} // namespace Grafica

// Severidades de alarma (estilos de las alarmas de una instalación).
namespace Alarmas {
inline constexpr QRgb critica = rojoMarca;
inline constexpr QRgb alta = 0xFFE08A2E;
inline constexpr QRgb media = 0xFFD9B93C;
inline constexpr QRgb baja = verdeCorrecto;
inline constexpr QRgb ninguna = 0xFF9A9A96;
} // namespace Alarmas

// Pestañas de alarmas y de actividad, histórico de alarmas, detalle de una alarma y selector de rango.
namespace AlarmasActividad {
inline constexpr QRgb casiNegro = textoCasiNegro; // títulos y valores destacados
inline constexpr QRgb textoFila = 0xFF444440;     // frases de la actividad
inline constexpr QRgb textoCelda = tintaGris;
inline constexpr QRgb lineaFila = 0xFFF2F2F2;
inline constexpr QRgb fondoIcono = rellenoCalido;
inline constexpr QRgb violetaTipo = 0xFF7B5CE0; // etiqueta del tipo de alarma
inline constexpr QRgb resuelta = verdeCorrecto;
inline constexpr QRgb diaDeshabilitado = 0xFFCCCCCC;
inline constexpr QRgb fondoCancelar = rellenoSuave;
inline constexpr QRgb fondoDeshabilitado = 0xFFEEEEEE;
inline constexpr QRgb textoDeshabilitado = textoVacio;
inline constexpr QRgb sombraLejana = 0x12000000;
inline constexpr QRgb sombraCercana = sombraCorta;
inline constexpr QRgb sombraCristal = sombraMedia; // negro al 12 %
} // namespace AlarmasActividad

// Pestaña de inicio y su mapa de instalaciones.
namespace Inicio {
inline constexpr QRgb sombraCaja = 0x4D000000;      // negro al 30 % bajo las cajas de bienvenida y logos
inline constexpr QRgb sombraBarra = sombraFlotante; // negro al 22 % bajo la barra estrecha
inline constexpr QRgb fondoMapa = 0xFFE0E0E0;       // bajo las teselas, y el borde de la caja
inline constexpr QRgb sombraMapa = sombraMedia;
inline constexpr QRgb iconoBoton = tintaOscura;
inline constexpr QRgb sombraBoton = 0x66000000; // negro al 40 %
inline constexpr QRgb silenciada = 0xFFBDBDBD;
inline constexpr QRgb pinVerde = 0xFF43A047;
inline constexpr QRgb pinGris = 0xFF9E9E9E;
inline constexpr QRgb alarmaDesde = 0xFFE64A19;
inline constexpr QRgb alarmaHasta = 0xFFFF7043;
inline constexpr QRgb grupo = 0xFF1976D2;
inline constexpr QRgb sombraPin = sombraCaja;     // negro al 30 %
inline constexpr QRgb fondoEtiqueta = 0xD9FFFFFF; // blanco al 85 %
inline constexpr QRgb textoSinRespuesta = textoSecundarioOpaco;
inline constexpr QRgb sombraGlobo = sombraFuerte;
inline constexpr QRgb sombraPico = 0x26000000;    // negro al 15 %
inline constexpr QRgb veloTarjeta = veloPie;      // al pie de la tarjeta del globo
inline constexpr QRgb fondoInsignia = 0x99000000; // negro al 60 %
inline constexpr QRgb textoGlobo = textoFuerte;
} // namespace Inicio

// Escrituras en un equipo desde un diagrama: mensajes y diálogos.
namespace Escritura {
inline constexpr QRgb exito = verdeCorrecto;
inline constexpr QRgb textoPlano = tintaOscura; // pastilla "Ahora"
inline constexpr QRgb fondoPlano = veloEncima;  // negro al 4 %
inline constexpr QRgb cristal = 0xF5FFFFFF;
} // namespace Escritura

// Pestaña de controles de una instalación: edición en línea, chips de confirmación y avisos.
namespace Controles {
inline constexpr QRgb textoOscuro = textoCasiNegro;
inline constexpr QRgb gris = textoGrisCalido;  // equipos sin conexión, escrituras pendientes
inline constexpr QRgb ambarTexto = 0xFF8A6D1F; // solo lectura, fuera de rango, sin confirmar
inline constexpr QRgb ambarFondo = 0xFFFFF8E6;
inline constexpr QRgb ambarBorde = 0xFFD9A441;
inline constexpr QRgb verde = verdeCorrecto;
inline constexpr QRgb fondoPendiente = rellenoCalido;
inline constexpr QRgb fondoApartados = 0xFFF6F5F2;
inline constexpr QRgb fondoCabecera = 0xFFFBFBFA;
inline constexpr QRgb fondoCabeceraEncima = 0xFFF3F2EF;
inline constexpr QRgb linea = 0xFFEEEDEA;
inline constexpr QRgb grisClaro = 0xFFD6D5D0;
inline constexpr QRgb grisDeshabilitado = textoVacio;
inline constexpr QRgb valorReposo = textoMenu;
inline constexpr QRgb filaResaltada = 0xFFF1F1EF;
} // namespace Controles

// Vista del diagrama de un enlace: fondo de la tarjeta y avisos de estado.
namespace EnlaceDiagrama {
inline constexpr QRgb fondo = fondoGestor;
inline constexpr QRgb iconoAviso = 0xFFBDBDBD;
inline constexpr QRgb tituloAviso = tintaOscura;
inline constexpr QRgb textoAviso = textoSecundarioOpaco;
inline constexpr QRgb sombraLejana = 0x14000000;
inline constexpr QRgb sombraCercana = sombraCorta;
} // namespace EnlaceDiagrama

// Gestor de enlaces ("Mis Instalaciones"): mensajes, tarjetas y píldoras de valores de portada.
namespace GestorEnlaces {
inline constexpr QRgb fijado = verdeExito;
inline constexpr QRgb grisOscuro = tintaOscura;   // gris 800
inline constexpr QRgb rojoError = Mensaje::error; // rojo 700
inline constexpr QRgb alarma = rojoAviso;
inline constexpr QRgb fondo = fondoGestor;
inline constexpr QRgb tarjeta = blanco;
inline constexpr QRgb tarjetaDeshabilitada = 0xFFE9E9EC;
inline constexpr QRgb tituloTarjeta = textoCasiNegro;
inline constexpr QRgb textoTarjeta = 0xFF6B6B66;
inline constexpr QRgb grupoTarjeta = 0xFFFBEFEE;
inline constexpr QRgb bordeTarjeta = 0xFFE4E4E8;
inline constexpr QRgb textoVacio = textoSecundarioOpaco;
inline constexpr QRgb pestanaInactiva = textoInactivo;
inline constexpr QRgb iconoSinDato = iconoDeshabilitado;
inline constexpr QRgb textoSinDato = Tokens::textoVacio;
inline constexpr QRgb textoValor = textoCasiNegro;
inline constexpr QRgb nombreValor = 0xFF8A8A84;
inline constexpr QRgb pistaDialogo = textoTenue;
inline constexpr QRgb celdaSeleccionada = (rojoMarca & 0x00FFFFFFu) | 0x14000000u; // rojo de marca al 8 %
inline constexpr QRgb celdaEncima = fondoEncima;
inline constexpr QRgb celda = 0xFFF9F9F9;
inline constexpr QRgb bordeCelda = 0xFFEDEDED;
inline constexpr QRgb iconoCelda = iconoAccion;
inline constexpr QRgb etiquetaCelda = textoMedio;
} // namespace GestorEnlaces

// Tarjeta de enlace o de grupo de la rejilla del gestor y su filtro de ubicación.
namespace TarjetaEnlace {
inline constexpr QRgb acentoGrupo = 0xFF3D7A70;
inline constexpr QRgb barraGrupo = 0xFF57998D;
inline constexpr QRgb rojoAcento = rojoMarca;
inline constexpr QRgb rojoClaro = rojoAviso;
inline constexpr QRgb rojoFondoDesde = rojoMarcaFondo;
inline constexpr QRgb rojoFondoHasta = 0xFF8B1E12;
inline constexpr QRgb grisAcento = 0xFF9A9590;
inline constexpr QRgb grisClaro = 0xFFC2BDB8;
inline constexpr QRgb grisFondoDesde = 0xFFA9A49F;
inline constexpr QRgb grisFondoHasta = 0xFF6F6B67;
inline constexpr QRgb verdeAcento = 0xFF3E8E2A;
inline constexpr QRgb verdeClaro = 0xFF6DB04F;
inline constexpr QRgb verdeFondoHasta = 0xFF24611A;
inline constexpr QRgb titulo = textoCasiNegro;
inline constexpr QRgb descripcion = textoGrisCalido;
inline constexpr QRgb alarma = rojoAviso;
inline constexpr QRgb botonEditar = 0xFFEDEBEB;
inline constexpr QRgb panelCristal = 0xFFDCDBD7;
inline constexpr QRgb mapaReposo = 0xFFEDECEA;
inline constexpr QRgb bordeMapa = 0xFFC7C5C1;
} // namespace TarjetaEnlace

// ─── Marco del diagrama: paneles, menús, diálogos, botones e insignias ─────────────────────────
// Lo que dibuja el documento (el arte de los iconos, sus elementos y los valores por omisión de sus
// registros) no está aquí: son datos del diagrama.

// Paneles de ajustes y de historial de alarmas de un diagrama.
namespace PanelDiagrama {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb pildoraActiva = 0xFFA52314;   // píldora primaria bajo el puntero o abierta
inline constexpr QRgb pistaDeslizador = 0xFFC9CED6; // icono de la cabecera de ajustes
inline constexpr QRgb enLinea = 0xFF2E9E5B;         // punto de un equipo en línea
inline constexpr QRgb sinLinea = 0xFFB0B0B0;
inline constexpr QRgb fondoFila = 0xFFF7F7F9;
inline constexpr QRgb fondoFilaEncima = 0xFFF0F0F2;
inline constexpr QRgb fondoFicha = 0xFFF4F4F6; // fichas de severidad y rango sin elegir
inline constexpr QRgb textoFicha = textoSecundarioOpaco;
} // namespace PanelDiagrama

// Menú de opciones de un control del diagrama.
namespace MenuDiagrama {
inline constexpr QRgb borde = bordeClaro;
inline constexpr QRgb sombra = 0x22000000;
inline constexpr QRgb titulo = 0xFF9A9A9A;
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb textoOpcion = 0xFF2A2A2A;
inline constexpr QRgb encima = fondoEncima;
} // namespace MenuDiagrama

// Visor de un diagrama: capas de aviso, el archivo abierto desde un botón, los botones de la vista 3D
// y del mapa, el candado de un elemento y la insignia de confirmación de una escritura.
namespace VisorDiagrama {
inline constexpr QRgb fondoCapa = 0xE6101010; // aviso o error sobre todo el diagrama
inline constexpr QRgb acento = rojoMarca;     // rueda de apertura y puntos de carga de un valor
inline constexpr QRgb fondoArchivo = fondoGestor;
inline constexpr QRgb veloArchivo = 0x66000000; // bajo la ventana de un archivo abierto
inline constexpr QRgb sombraVentanaLejana = 0x33000000;
inline constexpr QRgb sombraVentanaCercana = sombraLateral;
inline constexpr QRgb barreraApertura = 0x59000000; // tras la tarjeta de apertura
inline constexpr QRgb textoAbriendo = textoInactivo;
inline constexpr QRgb textoTarjeta = 0xFF1D1D1F;
inline constexpr QRgb sombraTarjeta = sombraFuerte;
inline constexpr QRgb fondoImagen = 0xFF16171A; // visor de una imagen abierta
inline constexpr QRgb barraImagen = veloPie;
inline constexpr QRgb fondoMarcador = 0x14000000; // modelo 3D sin cargar
inline constexpr QRgb dibujoMarcador = 0x55000000;
inline constexpr QRgb fondoBoton3D = 0xEBFFFFFF;
inline constexpr QRgb textoBoton3D = 0xFF303030;
inline constexpr QRgb sombraBoton3D = sombraElevada;
inline constexpr QRgb sombraBotonMapa = 0x55000000;
inline constexpr QRgb bordeBotonMapa = bordeBoton;
inline constexpr QRgb iconoBotonMapa = tintaOscura;
inline constexpr QRgb mapaAntesDeMedir = 0xFFEAEFF3;
inline constexpr QRgb candado = 0xFF3A3F4A;
inline constexpr QRgb confirmacionPendiente = 0xFFF2A100;
inline constexpr QRgb confirmada = verdeCorrecto;
inline constexpr QRgb noAplicada = Mensaje::avisoOscuro;
inline constexpr QRgb sinConfirmar = textoSecundarioOpaco;
inline constexpr QRgb fondoRecorrido = 0xFFE9ECF0; // bajo la página del recorrido sin vista orbital
} // namespace VisorDiagrama

// Kit de diálogos del editor, su desplegable y sus menús emergentes.
namespace KitEditor {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb tarjeta = blanco;
inline constexpr QRgb titulo = 0xFF303030;       // títulos, textos de menú y opciones
inline constexpr QRgb subtitulo = textoInactivo; // subtítulo, etiqueta de campo, flecha cerrada
inline constexpr QRgb botonSecundario = textoSecundarioOpaco;
inline constexpr QRgb rellenoCampo = 0xFFF5F5F7;  // campos y desplegable cerrado
inline constexpr QRgb barrera = 0x61000000;       // negro al 38 %
inline constexpr QRgb sombraTarjeta = 0x73000000; // negro al 45 %
inline constexpr QRgb sombraLista = 0x61000000;   // negro al 38 %, listas y menús
inline constexpr QRgb bordeEncima = 0xFFD5D5D9;   // desplegable cerrado bajo el puntero
inline constexpr QRgb iconoCampo = 0xFF616161;
inline constexpr QRgb marcador = textoLeyenda;
inline constexpr QRgb filaEncima = 0xFFF3F3F5;
inline constexpr QRgb iconoOpcion = textoSecundarioOpaco;
inline constexpr double alfaAzulejo = 0.08;        // fondo del icono de la cabecera
inline constexpr double alfaAzulejoPeligro = 0.14; // ... en una pregunta peligrosa
inline constexpr double alfaPrincipalDeshabilitado = 0.40;
inline constexpr double alfaFilaElegida = 0.07;
} // namespace KitEditor

// La sección del icono vivo del panel y las filas de un valor: azulejo, fichas de estados, tarjetas de reglas
// y la caja del origen.
namespace SeccionIcono {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb caja = KitEditor::rellenoCampo; // caja gris de la cabecera y del origen
inline constexpr QRgb borde = 0xFFE6E6E6;             // azulejo, fichas, tarjetas y caja de la fuente
inline constexpr QRgb azulejo = blanco;
inline constexpr QRgb interrogacion = textoLeyenda;
inline constexpr QRgb textoFicha = 0xFF505050;
inline constexpr QRgb gris = textoInactivo; // líneas y textos secundarios
inline constexpr QRgb titulo = KitEditor::titulo;
inline constexpr double alfaFicha = 0.07;   // fondo de una ficha marcada
inline constexpr double alfaTarjeta = 0.05; // fondo de la tarjeta de la regla que decide
inline constexpr double alfaBordeEscritura = 0.40;
} // namespace SeccionIcono

// Sección de reglas (estados) del panel de propiedades: tarjetas, fichas de efectos y deslizadores.
namespace EstadosPanel {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb numero = textoInactivo; // "1.  SI" y "ENTONCES"
inline constexpr QRgb fondoFicha = KitEditor::rellenoCampo;
inline constexpr QRgb iconoFicha = 0xFF757575;
inline constexpr QRgb textoFicha = 0xFF616161;
inline constexpr QRgb fondoTarjeta = blanco;
inline constexpr QRgb bordeTarjeta = 0xFFE6E6E6;
inline constexpr double alfaFichaActiva = 0.10;
inline constexpr double alfaBordeFicha = 0.50;
inline constexpr double alfaCumple = 0.05; // fondo de la tarjeta de un estado que se cumple
// Los colores con que empieza un efecto al encenderlo (los guarda el documento).
inline constexpr QRgb colorTextoInicial = 0xFFBE2918;
inline constexpr QRgb rellenoInicial = 0xFFFFEBEE;
inline constexpr QRgb bordeInicial = 0xFFBE2918;
} // namespace EstadosPanel

// Biblioteca de reglas de diagnóstico: lista de fichas, editor de reglas y probador.
namespace BibliotecaDiagnosticos {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb gris = textoSecundarioOpaco; // textos grises, iconos de gauge y pistas
inline constexpr QRgb apagado = textoLeyenda;      // título de una regla apagada
inline constexpr QRgb iconoVacio = 0xFFCFCFCF;
inline constexpr QRgb salta = 0xFFD32F2F;
inline constexpr QRgb noSalta = 0xFF2E9E5B;
inline constexpr QRgb guardado = Mensaje::exito;
inline constexpr QRgb error = Mensaje::errorMarca;
inline constexpr QRgb borde = bordeClaro;           // filas y tarjetas cerradas
inline constexpr QRgb filaElegida = rojoMarcaSuave; // la ficha abierta en la lista
inline constexpr QRgb fondoCondicion = KitEditor::rellenoCampo;
inline constexpr QRgb fondoCambio = 0xFFEAF2FB; // caja azul pálido del cambio de configuración
inline constexpr QRgb iconoCambio = 0xFF2B6CB0;
inline constexpr QRgb sombraTarjeta = sombraMedia;
inline constexpr QRgb divisor = bordeClaro;
inline constexpr double alfaBordeAbierta = 0.60;
inline constexpr double alfaPastilla = 0.10;
} // namespace BibliotecaDiagnosticos

// Lienzo del editor: selección, guías, marcas y el aviso de lo movido a otra pantalla.
namespace LienzoEdicion {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb guia = 0xFFE91E63;
inline constexpr QRgb bloqueado = textoLeyenda; // marco y anillo de un elemento bloqueado
inline constexpr QRgb candado = textoSecundarioOpaco;
inline constexpr QRgb rellenoInvisible = 0x0F000000;
inline constexpr QRgb bordeInvisible = 0x66000000;
inline constexpr QRgb marcaPendientes = 0xFFE09B1B; // referencias a equipos de otra instalación
inline constexpr QRgb marcaAccionRota = 0xFF6E86A8;
inline constexpr QRgb sombraHoja = 0x2E000000;        // negro al 18 %
inline constexpr QRgb sombraHojaDestino = 0x59BE2918; // la marca al 35 %, con algo que soltar encima
inline constexpr QRgb sombraAsa = 0x33000000;         // negro al 20 %
inline constexpr QRgb fondo = fondoGestor;
inline constexpr QRgb fondoAviso = Mensaje::fondoPorDefecto;
inline constexpr QRgb accionAviso = 0xFFFF8A80;
inline constexpr QRgb textoAviso = blanco;
inline constexpr QRgb verdeEnganche = 0xFF2E9E5B; // extremos anclados y lo que un extremo engancharía
inline constexpr QRgb previaTuberia = 0xFF8A94A3;
inline constexpr QRgb previaFlecha = 0xFF3A3F4A;
inline constexpr QRgb ayudaDibujo = 0xEB23272E; // la banda del dibujo, al 92 %
inline constexpr QRgb textoArchivos = 0xFF303030;
} // namespace LienzoEdicion

// Selector de color del editor y su cuentagotas.
namespace SelectorColor {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb valorBarra = textoInactivo; // el porcentaje de una barra, el chip apagado
inline constexpr QRgb seccion = textoVacio;       // títulos "PALETA" y "RECIENTES"
inline constexpr QRgb rellenoCampo = KitEditor::rellenoCampo;
inline constexpr QRgb bordeInactivo = 0xFFE0E0E0; // chip "Sin color" apagado
inline constexpr QRgb fondo = blanco;
inline constexpr QRgb casillaDamero = 0xFFDDDDDD;
inline constexpr QRgb bordeRueda = bordeBoton;      // negro al 10 %
inline constexpr QRgb bordePista = 0x14000000;      // negro al 8 %
inline constexpr QRgb bordeCuadro = sombraMedia;    // negro al 12 %
inline constexpr QRgb sombraCuadro = sombraElevada; // negro al 18 %
inline constexpr QRgb sombraPomo = 0x59000000;      // negro al 35 %
inline constexpr QRgb fondoCuentagotas = negro;
inline constexpr QRgb aviso = 0xBF000000;           // negro al 75 %, la pista del cuentagotas
inline constexpr QRgb sombraLupa = 0x66000000;      // negro al 40 %
inline constexpr QRgb fueraImagen = 0xFF202020;     // la lente fuera de la captura
inline constexpr QRgb marcoCelda = 0x8A000000;      // negro al 54 %
inline constexpr QRgb textoOscuro = textoPrincipal; // negro al 87 %
// La paleta del selector: diez grises del blanco al negro y diez tonos.
inline constexpr QRgb paleta[] = {0xFFFFFFFF, 0xFFF5F5F5, 0xFFE0E0E0, 0xFFBDBDBD, 0xFF9E9E9E,
                                  0xFF757575, 0xFF616161, 0xFF424242, 0xFF212121, 0xFF000000,
                                  0xFFBE2918, 0xFFE53935, 0xFFFB8C00, 0xFFFDD835, 0xFF43A047,
                                  0xFF00897B, 0xFF039BE5, 0xFF1E88E5, 0xFF3949AB, 0xFF8E24AA};
} // namespace SelectorColor

// Selector de parámetros del cloud y su fila desplazable.
namespace SelectorParametro {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb tarjeta = KitEditor::tarjeta;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb subtitulo = KitEditor::subtitulo;
inline constexpr QRgb gris = textoSecundarioOpaco; // descripciones, cabeceras de equipo
inline constexpr QRgb grisIcono = tintaOscura;     // icono de una fila sin resaltar
inline constexpr QRgb iconoMensaje = 0xFFBDBDBD;   // icono grande de un mensaje
inline constexpr QRgb pastilla = rellenoSuave;     // filtros y etiquetas sin elegir
inline constexpr QRgb filaEncima = KitEditor::filaEncima;
inline constexpr QRgb borde = 0xFFE0E0E0; // casilla sin marcar, flecha en reposo, filas
inline constexpr QRgb separador = bordeClaro;
inline constexpr QRgb pie = superficieSuave; // la franja del pie
inline constexpr QRgb enLinea = verdeCorrecto;
inline constexpr QRgb sinLinea = textoLeyenda;
inline constexpr QRgb flechaReposo = 0xFF616161;
inline constexpr QRgb sombraFlecha = sombraMedia; // negro al 12 %
inline constexpr QRgb sombraTarjeta = sombraCorta;
inline constexpr double alfaResaltado = 0.07; // fila o tarjeta tintada en el acento
inline constexpr double alfaFranja = 0.06;
inline constexpr double alfaAtenuado = 0.40;
inline constexpr double alfaPastillaVacia = 0.45;
} // namespace SelectorParametro

// Botón y menú de insertar del editor: el panel, sus tarjetas, la barra de secciones y el pie.
namespace Insertar {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb panel = blanco;
inline constexpr QRgb sombraPanel = KitEditor::sombraTarjeta;
inline constexpr QRgb velo = sombraElevada; // negro al 18 % sobre la ventana desenfocada
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb textoFuerte = 0xFF262626; // título de la barra y sección actual
inline constexpr QRgb textoItem = 0xFF505050;
inline constexpr QRgb iconoItem = 0xFF7A7A7A;
inline constexpr QRgb secundario = textoInactivo; // descripción del pie, botón de cerrar
inline constexpr QRgb tenue = textoLeyenda;       // lupa, «atajo», «insertar», «cambiar de sección»
inline constexpr QRgb pista = textoVacio;         // pista del campo, cuentas, títulos de sección
inline constexpr QRgb sinResultados = 0xFFCCCCCC;
inline constexpr QRgb campo = KitEditor::rellenoCampo;
inline constexpr QRgb lateral = 0xFFF7F7F9;
inline constexpr QRgb lineaLateral = 0xFFEDEDF0;
inline constexpr QRgb sombraItem = 0x14000000;
inline constexpr QRgb pie = 0xFFFAFAFB;
inline constexpr QRgb lineaPie = 0xFFEEEEEE;
inline constexpr QRgb tarjeta = blanco;
inline constexpr QRgb bordeTarjeta = 0xFFEBEBEF;
inline constexpr QRgb sombraTarjeta = veloEncima; // negro al 4 %
inline constexpr QRgb fondoVista = 0xFFF6F7F9;    // caja de la ilustración en reposo
inline constexpr QRgb tecla = blanco;
inline constexpr QRgb bordeTecla = 0xFFDDDDDD;
inline constexpr QRgb textoTecla = textoSecundarioOpaco;
inline constexpr QRgb bordeFicha = bordeTecla;
inline constexpr double alfaEncima = 0.14;     // botón bajo el puntero
inline constexpr double alfaReposo = 0.08;     // botón cerrado
inline constexpr double alfaTarjetaLuz = 0.04; // relleno de la tarjeta resaltada
inline constexpr double alfaBordeLuz = 0.55;   // su borde
inline constexpr double alfaSombraLuz = 0.14;  // su sombra
inline constexpr double alfaVistaLuz = 0.07;   // su caja de ilustración
inline constexpr double alfaFichaElegida = 0.12;
inline constexpr QRgb subtituloLateral = 0xFF9A9A9A; // la línea bajo el título de la barra
} // namespace Insertar

// La sesión del editor de diagramas: la nota de publicación, el historial de versiones, la pregunta de
// pisar otra publicación y la de salir, y la presencia de otros editores.
namespace SesionEditor {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb exito = 0xFF2E7D32;        // "Actual", publicado
inline constexpr QRgb fondoActual = 0xFFE8F5E9;  // tras "Actual"
inline constexpr QRgb bordeVersion = 0xFFEDEDED; // una versión sin elegir
inline constexpr QRgb gris = 0xFF8A8A8A;         // autor, recuentos, vacíos
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb botonVerla = 0xFF424242;
inline constexpr QRgb bordeVerla = 0xFFE0E0E0;
inline constexpr QRgb cajaMiniatura = 0xFFF5F5F7;
inline constexpr QRgb presencia = 0xFFE65100;    // avisos y avatares de otros editores
inline constexpr QRgb mismoUsuario = 0xFF9E9E9E; // avatar de otra ventana propia
inline constexpr QRgb fondoPresencia = 0xFFFFF3E0;
inline constexpr QRgb bordePresencia = 0xFFFFB74D;
inline constexpr QRgb barreraVista = 0xDE000000; // negro al 87 %, tras la vista entera de una versión
} // namespace SesionEditor

// La página del editor: su fondo, las columnas del cuerpo con sus bordes, las pestañas de la columna
// izquierda, el tirador de su ancho, el aviso del borrador y la línea de subida.
namespace PaginaEditor {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb fondo = 0xFFE7E7EA;
inline constexpr QRgb columna = blanco;
inline constexpr QRgb bordeColumna = 0xFFE3E3E3;
inline constexpr QRgb pistaPestanas = 0xFFEDEDED;
inline constexpr QRgb pulgar = blanco;
inline constexpr QRgb sombraPulgar = 0x22000000;
inline constexpr QRgb pestanaApagada = 0xFF8A8A8A;
inline constexpr QRgb iconoError = 0xFFBDBDBD;
inline constexpr QRgb textoError = KitEditor::titulo;
inline constexpr QRgb fondoAviso = 0xFFFFF8E1;
inline constexpr QRgb iconoAviso = 0xFFE65100;
inline constexpr QRgb textoAviso = 0xFF6D4C41;
inline constexpr QRgb botonCerrarAviso = 0xFF8D6E63;
inline constexpr QRgb exito = 0xFF2E7D32;
inline constexpr QRgb error = KitEditor::acento;
inline constexpr double alfaTiradorArrastrando = 0.90;
inline constexpr double alfaTirador = 0.50;
} // namespace PaginaEditor

// Panel de pantallas del editor (tarjetas con miniatura, velo de soltar, destello de llegada) y sus
// selectores de pantallas, de diagrama y de equipo.
namespace PantallasEditor {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb tarjeta = blanco;
inline constexpr QRgb tarjetaEncima = 0xFFF3F3F3;
inline constexpr QRgb borde = 0xFFE6E6E6;
inline constexpr QRgb bordeEncima = 0xFFBDBDBD; // tarjeta sin marcar bajo el puntero
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb secundario = textoSecundarioOpaco; // iconos, subtítulos, mensajes de vacío
inline constexpr QRgb mensaje = textoMedio;              // cuerpo de una confirmación
inline constexpr QRgb fondoMiniatura = 0xFFEDEEF1;       // tras una pantalla que no es 16:9
inline constexpr QRgb sobreAcento = blanco;              // texto e iconos sobre el acento
inline constexpr QRgb sombraLevantada = sombraElevada;   // tarjeta que se arrastra
inline constexpr QRgb conectado = 0xFF43A047;
inline constexpr QRgb sinConexion = bordeEncima;
inline constexpr double alfaDestino = 0.10; // fondo de la tarjeta destino
inline constexpr double alfaActual = 0.07;  // ... de la pantalla actual
inline constexpr double alfaMarcada = 0.05; // tarjeta marcada, fila bajo el puntero
inline constexpr double alfaVeloArriba = 0.62;
inline constexpr double alfaVeloAbajo = 0.86;
inline constexpr double alfaSombraDisco = 0.40;
} // namespace PantallasEditor

// El selector de iconos del editor: sus tarjetas, títulos de grupo y la vista de estados del pie; lo demás
// (barra, campo, fichas, teclas) es del menú de insertar.
namespace SelectorIcono {
inline constexpr QRgb acento = Insertar::acento;
inline constexpr QRgb panel = Insertar::panel;
inline constexpr QRgb sombraPanel = 0x73000000; // negro al 45 %
inline constexpr QRgb velo = Insertar::velo;
inline constexpr QRgb texto = Insertar::texto;
inline constexpr QRgb pista = Insertar::pista; // títulos de grupo, el vacío
inline constexpr QRgb tenue = Insertar::tenue; // «elegir»
inline constexpr QRgb sinResultados = Insertar::sinResultados;
inline constexpr QRgb lineaTitulo = 0xFFEFEFF2;
inline constexpr QRgb lateral = Insertar::lateral;
inline constexpr QRgb lineaLateral = Insertar::lineaLateral;
inline constexpr QRgb pie = Insertar::pie;
inline constexpr QRgb lineaPie = Insertar::lineaPie;
inline constexpr QRgb tarjeta = Insertar::tarjeta;
inline constexpr QRgb bordeTarjeta = Insertar::bordeTarjeta;
inline constexpr QRgb sombraTarjeta = 0x0A000000;
inline constexpr QRgb fondoVista = Insertar::fondoVista;
inline constexpr QRgb cuentaEstados = Insertar::subtituloLateral; // «3 estados»
inline constexpr QRgb fondoEstados = 0xFFF1F2F5;
inline constexpr QRgb bordeChip = 0xFFE4E4E8;
inline constexpr QRgb textoChip = Insertar::iconoItem;
inline constexpr double alfaTarjetaLuz = 0.04;
inline constexpr double alfaBordeLuz = 0.55;
inline constexpr double alfaBordeActual = 0.35;
inline constexpr double alfaSombraLuz = 0.14;
inline constexpr double alfaVistaLuz = 0.06;
inline constexpr double alfaChip = 0.10;
inline constexpr double alfaBordeChip = 0.45;
} // namespace SelectorIcono

// Exportar pantallas de un diagrama: su diálogo (tarjetas de formato y de pantalla, fichas, notas), la
// píldora de progreso sobre el visor, su destello y el mensaje de error.
namespace Exportar {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb error = 0xFF8E2424; // el mensaje corto de un fallo
inline constexpr QRgb etiqueta = textoInactivo;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb textoGris = textoSecundarioOpaco;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb fondoFormato = 0xFFF7F7F7;
inline constexpr QRgb fondoNota = GrupoEnlaces::fondoPanel;
inline constexpr QRgb fondoFicha = KitEditor::rellenoCampo;
inline constexpr QRgb baseMiniatura = 0xFFE9EAEE; // también los extremos del brillo de espera
inline constexpr QRgb brilloMiniatura = 0xFFF6F6F8;
inline constexpr QRgb fondoPantalla = 0xFFF8F8FA;
inline constexpr QRgb fondoPantallaEncima = KitEditor::filaEncima;
inline constexpr QRgb bordePantalla = 0xFFE8E8EC;
inline constexpr QRgb sombraPantalla = sombraCorta; // negro al 6 %
inline constexpr QRgb etiquetaAhora = 0xCC202124;
inline constexpr QRgb bordeMarca = Inicio::silenciada;
inline constexpr QRgb sombraMarca = 0x21000000; // negro al 13 %
// Píldora de progreso.
inline constexpr QRgb pildora = 0xEE202124;
inline constexpr QRgb sombraPildora = sombraFuerte;
inline constexpr QRgb guardado = 0xFF7BD88F;
inline constexpr QRgb grabandoClaro = 0xFFFF4D4D; // el latido va de este al acento
inline constexpr QRgb textoFuentes = Personificacion::fondoAvatar;
inline constexpr QRgb iconoFuentes = 0xFFFFCC80;
inline constexpr QRgb fondoFuentes = 0x33FFB74D;
inline constexpr double alfaFondoElegido = 0.06;
inline constexpr double alfaBordeElegido = 0.55;
inline constexpr double alfaBordePantalla = 0.70;
inline constexpr double alfaSombraPantalla = 0.12;
inline constexpr double alfaFichaElegida = 0.07;
inline constexpr double alfaAvisoFuentes = 0.05;
inline constexpr double alfaBordeAvisoFuentes = 0.22;
inline constexpr double alfaBotonPildora = 0.10;
inline constexpr double alfaDestello = 0.75;
} // namespace Exportar

// Diálogo de un valor calculado del editor y el selector del origen de un valor.
namespace Calculado {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb etiqueta = KitEditor::subtitulo;
inline constexpr QRgb gris = textoTenue;         // el equipo de una fuente, las notas
inline constexpr QRgb fondoFicha = rellenoSuave; // ficha sin elegir
inline constexpr QRgb textoFicha = textoMedio;
inline constexpr QRgb fondoFichaElegida = rojoMarcaSuave;
inline constexpr QRgb fondoCaja = KitEditor::rellenoCampo;
inline constexpr QRgb icono = KitEditor::iconoCampo;
inline constexpr QRgb error = rojoAviso;
inline constexpr QRgb correcto = verdeCorrecto;
inline constexpr QRgb bordeTarjeta = 0xFFE6E6EA;
inline constexpr double alfaOscurecer = 0.06;     // velo de una ficha bajo el puntero
inline constexpr double alfaTarjetaEncima = 0.05; // velo del acento de una tarjeta bajo el puntero
} // namespace Calculado

// Panel de propiedades del editor: títulos de bloque plegables y el kit de campos de sus filas.
namespace Propiedades {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb titulo = textoInactivo;           // título de bloque en reposo, textos secundarios
inline constexpr QRgb tituloEncima = KitEditor::titulo; // ... bajo el puntero; etiquetas de fila
inline constexpr QRgb fondoTituloEncima = 0xFFF2F3F5;
inline constexpr QRgb etiqueta = KitEditor::titulo;
inline constexpr QRgb secundario = textoInactivo;
inline constexpr QRgb icono = iconoAccion; // acción e icono de alternar en reposo
inline constexpr QRgb iconoMini = textoSecundarioOpaco;
inline constexpr QRgb rellenoCampo = KitEditor::rellenoCampo;
inline constexpr QRgb fondoAyuda = KitEditor::rellenoCampo;
inline constexpr QRgb pista = 0xFFF0F0F2;           // pista del segmentado, valor editable bajo el puntero
inline constexpr QRgb pistaDeslizador = 0xFFE3E3E3; // parte sin llenar
inline constexpr QRgb subrayado = 0xFFD0D0D0;       // el punteado del valor editable en reposo
inline constexpr QRgb bordeContorno = SelectorColor::bordeInactivo;
inline constexpr QRgb pulgar = blanco;
inline constexpr QRgb sombraPulgar = sombraMedia;
inline constexpr QRgb pistaApagada = 0xFFE0E0E0; // interruptor apagado
inline constexpr QRgb pulgarApagado = textoLeyenda;
inline constexpr double alfaElegido = 0.10;    // fondo de un alternar elegido
inline constexpr double alfaHueco = 0.05;      // caja de un elemento en un hueco
inline constexpr double alfaBordeHueco = 0.25; // ... su borde
inline constexpr double alfaHalo = 0.12;       // halo del pulgar del deslizador
// Los azulejos del selector de figura: el no elegido, en gris sobre un fondo claro; el elegido, en el acento.
inline constexpr QRgb iconoFigura = textoInactivo;
inline constexpr QRgb bordeFigura = 0xFFE6E6E6;
inline constexpr QRgb fondoFigura = 0xFFF7F7F7;
inline constexpr double alfaFiguraElegida = 0.08;
// Botón de contorno ("Pasar a flecha de línea").
inline constexpr QRgb bordeBotonContorno = 0xFFE0E0E0;
// Los nombres de las fuentes en el desplegable, cada uno en su letra.
inline constexpr QRgb textoFuente = tintaOscura;
// Las tarjetas de la vista de un valor.
inline constexpr QRgb pictogramaVista = 0xFF9A9A9A;
inline constexpr QRgb etiquetaVista = 0xFF606060;
inline constexpr QRgb fondoVistaEncima = 0xFFF3F3F3;
inline constexpr QRgb bordeVista = 0xFFE6E6E6;
inline constexpr double alfaVistaElegida = 0.06;
inline constexpr double alfaTituloPictograma = 0.35;
inline constexpr double alfaValorPictograma = 0.90;
} // namespace Propiedades

// ─── Alfa, mezcla y hojas de estilo ────────────────────────────────────────────────────────────

// `color` con el alfa dado (0..1). Para un alfa de 8 bits n, n / 255.0 da el mismo color que
// QColor(r, g, b, n).
inline QColor conAlfa(QRgb color, double alfa)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(static_cast<float>(qBound(0.0, alfa, 1.0)));
    return c;
}

// Mezcla `color` hacia `destino` en la fracción `t` (0 = color, 1 = destino).
inline QColor mezclar(QRgb color, QRgb destino, double t)
{
    const QColor a = QColor::fromRgba(color);
    const QColor b = QColor::fromRgba(destino);
    auto canal = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    return QColor::fromRgbF(canal(a.redF(), b.redF()), canal(a.greenF(), b.greenF()),
                            canal(a.blueF(), b.blueF()), canal(a.alphaF(), b.alphaF()));
}

// El color en una hoja de estilo: "#rrggbb" si es opaco, "rgba(r, g, b, a)" con a en 0..255 si no.
inline QString css(QRgb color)
{
    if (qAlpha(color) == 255)
        return QColor::fromRgba(color).name();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qRed(color))
        .arg(qGreen(color))
        .arg(qBlue(color))
        .arg(qAlpha(color));
}

// ─── Texto ─────────────────────────────────────────────────────────────────────────────────────

// Fuente de texto del shell (Roboto, como la barra de marca): tamaño en píxeles, peso (100..900) y
// espaciado entre letras en píxeles.
inline QFont fuente(double px, int peso = 400, double espaciado = 0, bool cursiva = false)
{
    QFont f(QStringLiteral("Roboto"));
    f.setPixelSize(qMax(1, qRound(px)));
    f.setWeight(static_cast<QFont::Weight>(peso));
    if (espaciado != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, espaciado);
    f.setItalic(cursiva);
    return f;
}

// Títulos de la barra de marca, en píxeles.
namespace Barra {
inline constexpr int tamanoFlecha = 20;
inline constexpr int tituloCompacto = 22;
inline constexpr int tituloCompactoConFlecha = 18;
inline constexpr int titulo = 20;
inline constexpr int subtituloCompacto = 11;
inline constexpr int subtitulo = 12;
inline constexpr qreal opacidadSubtitulo = 0.72;
} // namespace Barra

// ─── Espaciado, radios y anchos (píxeles) ──────────────────────────────────────────────────────

namespace Mensaje {
inline constexpr int margenLateral = 16;
inline constexpr int margenInferior = 20;
inline constexpr int radio = 12;
inline constexpr int rellenoHorizontal = 16;
inline constexpr int rellenoVertical = 14;
inline constexpr int separacionIcono = 12;
inline constexpr int desplazamientoSombra = 4;
inline constexpr int desenfoqueSombra = 10;
} // namespace Mensaje

namespace Barra {
inline constexpr int alto = 56;
inline constexpr int altoFranja = 2;
inline constexpr int elevacionPorDefecto = 3;
inline constexpr int elevacionDesplazado = 6;
} // namespace Barra

// Ancho de ventana por debajo del cual el shell, sus barras y sus ventanas pasan a la disposición
// estrecha.
inline constexpr int anchoEstrecho = 700;
// Ancho desde el que el cuerpo de un asistente muestra su riel de pasos.
inline constexpr int anchoRielAsistente = 820;

// ─── Duraciones ────────────────────────────────────────────────────────────────────────────────

namespace Mensaje {
inline constexpr std::chrono::milliseconds entrada{300};
inline constexpr std::chrono::milliseconds salida{250};
inline constexpr std::chrono::milliseconds duracionPorDefecto{3000};
} // namespace Mensaje

// ─── Controles de Qt sin pintura propia (EstiloShell) ─────────────────────────────────────────

namespace EstiloQt {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb fondoBoton = blanco;
inline constexpr QRgb bordeBoton = 0x29000000; // negro al 16 %
inline constexpr QRgb bordeBotonEncima = textoSecundario;
inline constexpr QRgb veloBotonEncima = veloEncima;
inline constexpr QRgb veloBotonPulsado = 0x1A000000; // negro al 10 %
inline constexpr QRgb bordeCasilla = textoLeyenda;
inline constexpr QRgb bordeCasillaEncima = textoMedio;
inline constexpr QRgb marcaCasilla = blanco;
inline constexpr QRgb asaBarra = 0x47000000; // negro al 28 %
inline constexpr QRgb asaBarraEncima = textoSecundario;
inline constexpr QRgb asaBarraPulsada = textoCuerpo;
inline constexpr QRgb pistaBarraEncima = veloEncima;
inline constexpr QRgb fondoFlechaPestanas = blanco;
inline constexpr QRgb flechaPestanas = textoMenu;
inline constexpr QRgb flechaPestanasApagada = iconoDeshabilitado;
inline constexpr double opacidadApagado = 0.45;
// Botones de contorno con icono ("Exportar" en gris, el de editar en la marca).
inline constexpr QRgb contornoGris = textoMedio;
inline constexpr QRgb bordeContornoGris = bordeBoton;
inline constexpr QRgb contornoMarca = rojoMarca;
inline constexpr double veloContorno = 0.06; // alfa del velo del color del texto, con el puntero

inline constexpr int radioBoton = 10;
inline constexpr int ladoCasilla = 18;
inline constexpr int radioCasilla = 4;
inline constexpr int separacionCasilla = 8;
inline constexpr int anchoBarra = 10; // barra de desplazamiento: su grosor
inline constexpr int asaReposo = 4;   // grosor del asa
inline constexpr int asaEncima = 8;   // ... con el puntero encima o arrastrándola
inline constexpr int asaMinima = 32;  // largo mínimo del asa
inline constexpr int anchoBotonPestanas = 28;
} // namespace EstiloQt

// Reasignar equipos: el diálogo, la píldora de la barra y el aviso del panel.
namespace Reasignar {
inline constexpr QRgb verde = 0xFF43A047;
inline constexpr QRgb naranja = 0xFFE09B1B;
inline constexpr QRgb ambar = 0xFF9A6200;       // texto de la píldora
inline constexpr QRgb ambarOscuro = 0xFF6B4A00; // texto del aviso del panel
inline constexpr QRgb avisoBien = 0xFF2E7D32;
inline constexpr QRgb avisoPendientes = 0xFFB26A00;
inline constexpr QRgb gris = textoSecundarioOpaco;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb flecha = 0xFFBDBDBD;
inline constexpr QRgb fondoFila = 0xFFF7F7F8;
inline constexpr QRgb bordeFila = 0xFFE6E6E6;
inline constexpr QRgb pistaBarra = 0xFFEDEDED;
inline constexpr QRgb sinDestino = 0xFF6E86A8;
inline constexpr QRgb error = 0xFFBE2918; // "No se pudo leer ese diagrama"
} // namespace Reasignar

// Medios del panel de propiedades y del diálogo de recorte: la vista previa, las miniaturas, las fichas
// de retoque, las tarjetas de las reglas de imagen y el área del recorte.
namespace MediosPanel {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb fondoVacio = 0xFFF3F3F3;     // vista previa sin medio
inline constexpr QRgb fondoMiniatura = 0xFFF0F0F2; // miniatura de una regla
inline constexpr QRgb textoVacio = textoInactivo;
inline constexpr QRgb gris = textoInactivo;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb iconoReposo = 0xFF555555;  // ficha de retoque en reposo
inline constexpr QRgb bordeReposo = 0xFFE0E0E0;  // ... su borde
inline constexpr QRgb bordeEncima = 0xFFCCCCCC;  // ... con el puntero encima
inline constexpr QRgb bordeTarjeta = 0xFFE6E6E6; // tarjeta de regla y fila de la imagen principal
inline constexpr QRgb cajaFuente = KitEditor::rellenoCampo;
inline constexpr QRgb botonGris = textoSecundarioOpaco; // "Quitar recorte"
inline constexpr double alfaFichaActiva = 0.10;
inline constexpr double alfaTarjetaActiva = 0.05;
// El diálogo de recorte.
inline constexpr QRgb fondoRecorte = 0xFF2B2B2B;
inline constexpr QRgb sombraFuera = 0x8C000000; // negro al 55 % fuera del marco
inline constexpr QRgb marco = Tokens::blanco;
inline constexpr double alfaRejillaArrastre = 0.60;
inline constexpr double alfaRejilla = 0.30;
inline constexpr QRgb fichaElegida = rojoMarcaSuave;
inline constexpr QRgb bordeFicha = 0xFFE0E0E0;
} // namespace MediosPanel

// Las secciones de una tubería y de un contenedor: los extremos, la escala de colores, la regla de una hoja,
// los pasos del número de huecos, las filas de los huecos y de las hojas y el selector de la posición.
namespace SeccionesPanel {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb anclado = 0xFF2E9E5B;   // extremo de tubería enganchado
inline constexpr QRgb suelto = textoInactivo; // ... suelto
inline constexpr QRgb gris = textoInactivo;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb sombraMarcador = 0x59000000; // la sombra del marcador de la escala
inline constexpr QRgb fondoRegla = 0xFFF7F7F9;
inline constexpr QRgb fondoPaso = 0xFFF0F0F2;
inline constexpr QRgb iconoPasoApagado = 0xFFBDBDBD;
inline constexpr QRgb fondoPasoApagado = 0xFFF5F5F5;
inline constexpr QRgb numeroVacio = 0xFFEDEDED; // el círculo del número de un hueco vacío
inline constexpr QRgb bordeHuecoVacio = 0xFFE0E0E0;
inline constexpr QRgb fondoHuecoLleno = 0xFFF7F7F7;
inline constexpr QRgb bordeHoja = 0xFFE6E6E6;
inline constexpr QRgb fondoPosicion = 0xFFF5F5F7;
inline constexpr double alfaNumeroLleno = 0.12;
inline constexpr double alfaHojaVista = 0.06;
inline constexpr double alfaPosicionElegida = 0.08;
// Las tarjetas de las series, de los estados y de las entradas de una leyenda.
inline constexpr QRgb fondoTarjeta = blanco;
inline constexpr QRgb bordeTarjeta = 0xFFE6E6E6;
inline constexpr QRgb peligro = rojoMarca; // quitar una serie, un estado, una entrada o un equipo
// Las fichas de los niveles de alarma y las filas de los equipos.
inline constexpr QRgb fondoEquipo = 0xFFF7F7F7;
inline constexpr QRgb fondoNivelApagado = 0xFFF5F5F7;
inline constexpr QRgb textoNivel = KitEditor::titulo;
inline constexpr QRgb textoNivelApagado = textoInactivo;
// Las tarjetas de los aspectos del tiempo, del vencimiento y de la conexión, y la línea gris de sus cajas.
inline constexpr QRgb fondoVistaAspecto = 0xFFF7F7F7;
inline constexpr QRgb etiquetaAspecto = 0xFF303030;
inline constexpr QRgb descripcionAspecto = 0xFF8A8F98;
inline constexpr QRgb bordeAspecto = 0xFFE2E4E8;
inline constexpr QRgb detalleResumen = descripcionAspecto;
inline constexpr double alfaFondoNivel = 0.12;
inline constexpr double alfaBordeNivel = 0.60;
inline constexpr double alfaPuntoApagado = 0.30;
// Los colores con que empiezan las series y los estados de una gráfica, en su orden, y los dos estados de
// siempre (los guarda el documento).
inline constexpr QRgb serie1 = rojoMarca;
inline constexpr QRgb serie2 = 0xFF37474F;
inline constexpr QRgb serie3 = 0xFF1E88E5;
inline constexpr QRgb serie4 = 0xFF43A047;
inline constexpr QRgb serie5 = 0xFFF9A825;
inline constexpr QRgb serie6 = 0xFF8E24AA;
inline constexpr QRgb estadoParado = 0xFF9AA4AE;
inline constexpr QRgb estadoEnMarcha = serie4;
} // namespace SeccionesPanel

// Los vínculos de un SVG, el carrusel y la tarjeta en el panel: las reglas que se ponen a un vínculo nuevo o
// añadido, las filas de imágenes, los estilos en miniatura y la paleta del acento de una tarjeta.
namespace VinculosPanel {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb gris = textoInactivo;
inline constexpr QRgb fondoTarjeta = 0xFFF7F7F9;
inline constexpr QRgb bordeTarjeta = 0xFFE6E6E6;
inline constexpr double alfaReglaCumplida = 0.06;
inline constexpr double alfaBordeReglaCumplida = 0.60;
// Las dos reglas de un vínculo nuevo de color: 0 en gris y 1 en verde; la de cambiar a color sin reglas.
inline constexpr QRgb reglaApagado = 0xFF9E9E9E;
inline constexpr QRgb reglaEncendido = 0xFF43A047;
inline constexpr QRgb reglaPrimera = rojoMarca;
// Los colores de las reglas añadidas, por el número de reglas que ya hay (módulo 6).
inline constexpr QRgb paletaReglas[] = {rojoMarca,  0xFF37474F, 0xFF1E88E5,
                                        0xFF43A047, 0xFFF9A825, 0xFF8E24AA};
// Una pieza nueva de un modelo 3D: su regla (igual a 1) en rojo y su escala de 0 a 60 del azul al rojo.
inline constexpr QRgb reglaPieza3D = rojoMarca;
inline constexpr QRgb escalaPieza3D[] = {0xFF2B7FD8, 0xFF29B6A8, 0xFFF6C344, 0xFFE53935};
} // namespace VinculosPanel

namespace CarruselPanel {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb gris = textoInactivo;
inline constexpr QRgb fondoFila = 0xFFF7F7F7;
inline constexpr QRgb fondoMiniatura = Tokens::blanco;
} // namespace CarruselPanel

namespace TarjetaPanel {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb texto = 0xFF303030;
inline constexpr QRgb gris = textoInactivo;
inline constexpr QRgb fondoFila = 0xFFF7F7F7;
inline constexpr QRgb fondoMiniaturaArriba = 0xFFF3F5F9;
inline constexpr QRgb fondoMiniaturaAbajo = 0xFFE6EBF3;
inline constexpr QRgb bordeMiniatura = 0xFFE2E4E8;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb sombraMuestra = 0x1F000000; // negro al 12 %
inline constexpr double alfaSombraElegida = 0.60;
inline constexpr QRgb anilloOtroColor = 0xFF303030;
} // namespace TarjetaPanel

// Las propiedades de la pantalla: las fichas de proporción, el aviso de lo que se sale del lienzo, la muestra
// de la transición y las tarjetas de los valores calculados.
namespace PantallaPropiedades {
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb figuraFicha = 0xFF6A6A6A; // el rectángulo de una ficha sin elegir
inline constexpr QRgb textoFicha = KitEditor::titulo;
inline constexpr QRgb fondoFicha = 0xFFF7F7F7;
inline constexpr QRgb fondoFichaEncima = 0xFFF0F0F0;
inline constexpr double alfaFichaElegida = 0.07;
inline constexpr double alfaBordeFichaElegida = 0.55;
inline constexpr double alfaFiguraElegida = 0.14;
inline constexpr double alfaFigura = 0.06;
inline constexpr QRgb gris = textoInactivo; // el tamaño, los dos puntos, la ayuda de la transición
inline constexpr double alfaAviso = 0.06;
inline constexpr double alfaBordeAviso = 0.25;
// La muestra de la transición y sus dos pantallas de ejemplo.
inline constexpr QRgb fondoMuestra = 0xFF2B2B2B;
inline constexpr QRgb ejemploClaro = blanco;
inline constexpr QRgb ejemploGris = 0xFFECEFF3;
inline constexpr QRgb barraEjemplo = 0xFF424242;
inline constexpr QRgb bloqueClaro = 0xFFE6E6E6;
inline constexpr QRgb bloqueAzulado = 0xFFCFD6DF;
inline constexpr QRgb textoBotonEjemplo = blanco;
inline constexpr QRgb discoReproducir = negro;
inline constexpr double alfaDiscoReproducir = 0.45;
inline constexpr QRgb trianguloReproducir = blanco;
// Las tarjetas de los calculados.
inline constexpr QRgb resultadoCalculado = 0xFF2E7D32;
inline constexpr QRgb formulaCalculado = textoInactivo;
inline constexpr QRgb fondoCalculado = KitEditor::rellenoCampo;
inline constexpr QRgb bordeCalculado = 0xFFE6E6E6;
inline constexpr QRgb iconoCalculado = KitEditor::iconoCampo;
inline constexpr QRgb nombreCalculado = KitEditor::titulo;
} // namespace PantallaPropiedades

// Los diálogos de los huecos de un contenedor: los botones de paso, la vista previa y las filas de las
// opciones.
namespace HuecosEditor {
inline constexpr QRgb acento = KitEditor::acento;
inline constexpr QRgb gris = 0xFF8A8A8A; // "huecos", la nota y los subtítulos
inline constexpr QRgb numero = KitEditor::titulo;
inline constexpr QRgb paso = 0xFFF0F0F2; // fondo de un paso que atiende
inline constexpr QRgb pasoApagado = 0xFFF5F5F5;
inline constexpr QRgb glifoApagado = 0xFFBDBDBD;
inline constexpr QRgb fondoPrevia = 0xFFF4F4F6; // el contenedor de la vista previa
inline constexpr QRgb bordePrevia = 0xFFE2E2E6;
inline constexpr QRgb hueco = blanco;
inline constexpr QRgb sombraHueco = 0x0F000000; // negro al 6 %
inline constexpr QRgb fila = blanco;
inline constexpr QRgb bordeFila = 0xFFE6E6E6;
inline constexpr QRgb bordeSegmentos = 0xFFD5D5D9;
inline constexpr QRgb textoSegmento = KitEditor::titulo;
inline constexpr double alfaFilaEncima = 0.05;
inline constexpr double alfaSegmento = 0.10;
inline constexpr double alfaOnda = 0.16;
} // namespace HuecosEditor

// La galería de modelos 3D: el fondo de las miniaturas y de la vista grande, los bordes de una tarjeta, el
// icono de una sin miniatura y el degradado claro sobre el que se hace una miniatura.
namespace Galeria {
inline constexpr QRgb fondoMiniatura = 0xFFF1F2F5;
inline constexpr QRgb bordeReposo = 0xFFE3E5EA;
inline constexpr QRgb bordeEncima = 0xFFB9BDC6;
inline constexpr QRgb iconoVacio = 0xFFB8BBC2;
inline constexpr QRgb iconoCargando = 0xFF9AA0AA;
inline constexpr QRgb fondoTarjetaAbajo = 0xFFE4E6EB;
inline constexpr QRgb fondoCapturaBorde = 0xFFECEEF2;
} // namespace Galeria

// Pestaña de simuladores: tarjetas, miniaturas sin imagen, cabeceras y el error de sus mensajes (rojo 700).
namespace Simuladores {
inline constexpr QRgb fondoTarjeta = blanco;
inline constexpr QRgb bordeTarjeta = bordeClaro;
inline constexpr QRgb bordeEncima = 0x59BE2918; // la marca al 35 %, tarjeta bajo el puntero
inline constexpr QRgb sombraTarjeta = sombraMedia;
inline constexpr QRgb fondoMiniatura = rellenoCalido;
inline constexpr QRgb dibujoMiniatura = textoLeyenda;
inline constexpr QRgb titulo = textoCasiNegro;
inline constexpr QRgb texto = textoGrisCalido;
inline constexpr QRgb cabecera = textoSecundarioOpaco;
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb archivoElegido = verdeCorrecto;
inline constexpr QRgb fondoError = Mensaje::error;
inline constexpr QRgb fondoChip = rellenoSuave;
} // namespace Simuladores

} // namespace Tokens
