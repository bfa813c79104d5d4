#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <chrono>

// Fichas de estilo base: la paleta por significado, el texto, los anchos y las ayudas de alfa y mezcla. Los
// widgets usan estos nombres, nunca literales; los colores que lleva un documento de diagrama son datos y no
// están aquí. Un color es un QRgb con su alfa (0xAARRGGBB).
namespace Tokens {

// ─── Paleta ────────────────────────────────────────────────────────────────────────────────────

// Marca.
inline constexpr QRgb rojoMarca = 0xFFBE2918;
inline constexpr QRgb rojoMarcaClaro = 0xFFD3382B; // franja bajo la barra de marca
inline constexpr QRgb rojoMarcaSuave = 0xFFF9EAE8; // disco de acento sobre blanco
inline constexpr QRgb rosaSobreMarca = 0xFFFFE0DC; // texto secundario sobre una banda de marca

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
inline constexpr QRgb textoPrincipal = 0xDE000000;
inline constexpr QRgb textoCuerpo = 0xA6000000;
inline constexpr QRgb textoSecundario = 0x73000000;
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
inline constexpr QRgb bordeTarjeta = 0x0F000000; // tarjetas blancas y separadores
inline constexpr QRgb bordeCristal = 0xC8FFFFFF; // filo claro de un panel translúcido

// Sombras y velos.
inline constexpr QRgb veloEncima = 0x0A000000; // fila bajo el puntero
inline constexpr QRgb barrera = 0x52000000;    // bajo un panel modal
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
inline constexpr QRgb textoSecundarioOpaco = 0xFF757575; // etiquetas, avisos y mensajes de vacío
inline constexpr QRgb tintaOscura = 0xFF424242;          // títulos de aviso, iconos de botón
inline constexpr QRgb tintaGris = 0xFF777777;            // texto de celdas e iconos de cerrar
inline constexpr QRgb rellenoSuave = 0xFFF0F0F0;         // chips y botones secundarios sobre blanco
inline constexpr QRgb rellenoCalido = 0xFFF2F2F0;        // disco de un icono, chip de pendiente
inline constexpr QRgb pista = 0xFFEDEDED;                // pista de una barra de progreso
inline constexpr QRgb fondoGestor = 0xFFF1F2F5;          // fondo del gestor de enlaces y de un diagrama
inline constexpr QRgb sombraCorta = 0x0F000000;          // sombra cercana de una tarjeta
inline constexpr QRgb sombraMedia = 0x1F000000;
inline constexpr QRgb sombraElevada = 0x2E000000; // tarjeta o botón que flota
inline constexpr QRgb sombraFuerte = 0x40000000;  // bajo un globo o una tarjeta
inline constexpr QRgb veloPie = 0xCC000000;       // degradado al pie de una imagen
inline constexpr QRgb bordeClaro = 0xFFECECEC;    // tarjetas y menús sobre blanco
inline constexpr QRgb bordeBoton = 0x1A000000;    // botón secundario o flotante
inline constexpr QRgb fondoEncima = 0xFFF4F4F4;   // fila o celda opaca bajo el puntero
inline constexpr QRgb textoInactivo = 0xFF8A8A8A; // pestaña inactiva, texto de espera

// Texto e iconos sobre superficies claras, por su papel en las pantallas.
inline constexpr QRgb textoTitulo = 0xFF222222;    // título de una gráfica
inline constexpr QRgb textoDestacado = 0xFF262626; // nombre de un elemento del catálogo de insertar
inline constexpr QRgb textoOpcion = 0xFF2A2A2A;    // opción de un menú contextual
// Texto y títulos de los paneles, diálogos y barras del editor.
inline constexpr QRgb textoPanel = 0xFF303030;
inline constexpr QRgb textoElemento = 0xFF505050; // nombre de un elemento de lista o de su chip
inline constexpr QRgb textoEtiqueta = 0xFF606060; // etiqueta de una vista
// Iconos de campo y de lista; también una muestra de la paleta.
inline constexpr QRgb iconoSecundario = 0xFF616161;
inline constexpr QRgb trazoMuestra = 0xFF6A6A6A;   // figura dibujada en una muestra de propiedades
inline constexpr QRgb iconoElemento = 0xFF7A7A7A;  // icono de un elemento de lista, texto de un chip
inline constexpr QRgb textoSubtitulo = 0xFF9A9A9A; // subtítulos, títulos de menú y cuentas
inline constexpr QRgb iconoTenue = 0xFFB0B0B0;     // icono de quitar, equipo sin línea
// Glifos y pasos apagados, iconos de error o aviso, bordes bajo el puntero.
inline constexpr QRgb grisApagado = 0xFFBDBDBD;
inline constexpr QRgb grisMarcador = 0xFFC8C8C8;    // texto de un marcador de posición y borde de su campo
inline constexpr QRgb iconoVacio = 0xFFCFCFCF;      // icono de una lista vacía
inline constexpr QRgb textoFilaCalido = 0xFF444440; // texto de una fila de actividad
inline constexpr QRgb textoTarjetaCalido = 0xFF6B6B66; // texto de una tarjeta de enlace
inline constexpr QRgb textoNombreValor = 0xFF8A8A84;   // nombre junto a un valor
inline constexpr QRgb grisClaroCalido = 0xFFC2BDB8;    // detalles de una tarjeta de enlace gris
inline constexpr QRgb textoTarjetaFrio = 0xFF1D1D1F;   // texto de una tarjeta del visor
inline constexpr QRgb grisPizarra = 0xFF3A3F4A;        // previa de una flecha, candado
inline constexpr QRgb textoBurbuja = 0xFF6B6F7A;       // texto de una burbuja de gráfica
inline constexpr QRgb textoDetalle = 0xFF8A8F98;       // descripciones, resúmenes y equipos ausentes
inline constexpr QRgb textoSinDatos = 0xFF9AA0A8;      // un plazo sin fechas
inline constexpr QRgb iconoCargando = 0xFF9AA0AA;
inline constexpr QRgb iconoSinImagen = 0xFFB8BBC2; // miniatura de galería sin imagen

// Bordes y líneas.
inline constexpr QRgb bordeMapa = 0xFFC7C5C1;
inline constexpr QRgb bordeControlCalido = 0xFFD6D5D0; // borde de un desplegable o control apagado
inline constexpr QRgb bordePanelCalido = 0xFFE2E1DC;   // borde del panel de una gráfica
inline constexpr QRgb lineaCalida = 0xFFEEEDEA;        // líneas de los controles vivos
// Sin resultados, días deshabilitados, bordes de lo pendiente.
inline constexpr QRgb grisDeshabilitado = 0xFFCCCCCC;
inline constexpr QRgb subrayado = 0xFFD0D0D0;   // subrayado de un campo
inline constexpr QRgb bordeReposo = 0xFFDADADA; // borde de un campo en reposo
// Borde de teclas y fichas de insertar, casilla del damero.
inline constexpr QRgb grisBordeMedio = 0xFFDDDDDD;
inline constexpr QRgb bordeControl = 0xFFE0E0E0; // borde de controles, chips y huecos; pistas apagadas
// Separadores, reglas, bordes de columna, pista de un deslizador.
inline constexpr QRgb lineaSeparadora = 0xFFE3E3E3;
inline constexpr QRgb lineaConector = 0xFFE5E5E5; // línea entre los pasos de un asistente
// Borde opaco de tarjetas, filas y figuras de los paneles.
inline constexpr QRgb bordeTarjetaOpaco = 0xFFE6E6E6;
// Rejilla de una gráfica, línea de un pie; fondo deshabilitado.
inline constexpr QRgb lineaSuave = 0xFFEEEEEE;
inline constexpr QRgb grisSuave = 0xFFF2F2F2;            // fondo de un botón de cerrar, línea entre filas
inline constexpr QRgb bordeMiniaturaEncima = 0xFFB9BDC6; // miniatura de galería bajo el puntero
inline constexpr QRgb bordeSegmentos = 0xFFD5D5D9;       // control segmentado; fila bajo el puntero
inline constexpr QRgb bordePrevia = 0xFFE2E2E6;          // borde de una vista previa
inline constexpr QRgb bordeMiniatura = 0xFFE2E4E8;       // miniatura o aspecto de un elemento
inline constexpr QRgb bordeMiniaturaReposo = 0xFFE3E5EA; // miniatura de galería en reposo
inline constexpr QRgb bordeChip = 0xFFE4E4E8;            // chips y tarjetas del gestor
inline constexpr QRgb bordeTarjetaFria = 0xFFE6E6EA;     // tarjeta de un valor calculado
inline constexpr QRgb bordePantalla = 0xFFE8E8EC;        // una pantalla en la lista de exportar
// Tarjetas del catálogo de insertar y de iconos.
inline constexpr QRgb bordeTarjetaCatalogo = 0xFFEBEBEF;
inline constexpr QRgb bordeCaptura = 0xFFECEEF2;   // marco alrededor de una captura
inline constexpr QRgb lineaLateral = 0xFFEDEDF0;   // separa el lateral de un catálogo
inline constexpr QRgb lineaTitulo = 0xFFEFEFF2;    // bajo el título de un catálogo
inline constexpr QRgb bordeFoco = 0xFFD37955;      // campo con el foco en el acceso
inline constexpr QRgb bordePresencia = 0xFFFFB74D; // quien más está editando
inline constexpr QRgb bordeAmbar = 0xFFD9A441;     // aviso ámbar de un control

// Fondos y rellenos claros.
inline constexpr QRgb fondoBanda = 0xFFEFEFEF; // fila de un rango en una gráfica
// Vista o tarjeta bajo el puntero; fondo vacío o apagado.
inline constexpr QRgb fondoEncimaClaro = 0xFFF3F3F3;
inline constexpr QRgb fondoApagado = 0xFFF5F5F5;      // paso apagado; también una muestra de la paleta
inline constexpr QRgb fondoPanelClaro = 0xFFF6F6F6;   // panel de un grupo, nota, borde de un logo
inline constexpr QRgb fondoFila = 0xFFF7F7F7;         // filas, fichas y rieles sobre blanco
inline constexpr QRgb fondoCelda = 0xFFF9F9F9;        // celda de una tabla
inline constexpr QRgb fondoFilaCerrada = 0xFFFBFBFB;  // fila plegada de un grupo
inline constexpr QRgb fondoFilaRosada = 0xFFFCF7F6;   // fila de una tabla bajo el puntero, con un tinte rojo
inline constexpr QRgb fondoPanelCristal = 0xFFDCDBD7; // panel de cristal de una tarjeta de enlace
inline constexpr QRgb fondoBotonEditar = 0xFFEDEBEB;
inline constexpr QRgb fondoMapaReposo = 0xFFEDECEA; // mapa de una tarjeta en reposo
inline constexpr QRgb filaResaltada = 0xFFF1F1EF;
inline constexpr QRgb fondoCabeceraEncima = 0xFFF3F2EF; // cabecera de tabla bajo el puntero
inline constexpr QRgb fondoApartados = 0xFFF6F5F2;      // apartados de un control
inline constexpr QRgb fondoFilaCalido = 0xFFF7F5F4;     // fila de una lista del acceso
inline constexpr QRgb rellenoPanelCalido = 0xFFF9F9F7;  // relleno del panel de una gráfica
inline constexpr QRgb fondoGrupoTarjeta = 0xFFFBEFEE;   // grupo de tarjetas del gestor
inline constexpr QRgb fondoCabecera = 0xFFFBFBFA;       // cabecera de una tabla
inline constexpr QRgb bloqueAzulado = 0xFFCFD6DF;       // bloque de ejemplo en propiedades
inline constexpr QRgb fondoEditorPagina = 0xFFE7E7EA;   // detrás de la página que se edita
inline constexpr QRgb fondoDeshabilitado = 0xFFE9E9EC;  // tarjeta deshabilitada
inline constexpr QRgb baseMiniatura = 0xFFE9EAEE;
inline constexpr QRgb fondoRecorrido = 0xFFE9ECF0;    // bajo la página de un recorrido sin vista orbital
inline constexpr QRgb fondoMapaSinMedir = 0xFFEAEFF3; // un mapa antes de conocer su tamaño
inline constexpr QRgb muestraGris = 0xFFECEFF3;       // ejemplo gris en propiedades
inline constexpr QRgb fondoMiniatura = 0xFFEDEEF1;    // miniatura de una pantalla
// Pistas, pasos, miniaturas y vistas; fila bajo el puntero.
inline constexpr QRgb fondoPista = 0xFFF0F0F2;
inline constexpr QRgb fondoTituloEncima = 0xFFF2F3F5; // título bajo el puntero
inline constexpr QRgb fondoFilaEncima = 0xFFF3F3F5;   // fila o cabecera bajo el puntero
inline constexpr QRgb fondoPrevia = 0xFFF4F4F6;       // vista previa, ficha de un panel
inline constexpr QRgb fondoSinConexion = 0xFFF4F5F7;
inline constexpr QRgb fondoCampo = 0xFFF5F5F7; // campos, cajas y fichas
inline constexpr QRgb brilloMiniatura = 0xFFF6F6F8;
inline constexpr QRgb fondoVistaCatalogo = 0xFFF6F7F9; // vista de un catálogo
inline constexpr QRgb fondoFilaFria = 0xFFF7F7F8;      // filas de una lista; fondo mientras carga
// Lateral de un catálogo, reglas, tarjetas y filas de un panel.
inline constexpr QRgb fondoLateral = 0xFFF7F7F9;
inline constexpr QRgb fondoListaPantallas = 0xFFF8F8FA;
inline constexpr QRgb fondoPie = 0xFFFAFAFB;        // pie de un catálogo
inline constexpr QRgb particulasCarga = 0xFFD7D9DC; // partículas de la pantalla de carga
inline constexpr QRgb pistaDeslizador = 0xFFC9CED6;

// Fondos oscuros.
inline constexpr QRgb fondoAvisoOscuro = 0xFF1F1F1F;   // aviso sobre la rejilla, con su alfa
inline constexpr QRgb fondoFueraCaptura = 0xFF202020;  // la lente del cuentagotas fuera de la captura
inline constexpr QRgb fondoMuestraOscuro = 0xFF2B2B2B; // detrás de un recorte o una muestra de imagen
inline constexpr QRgb fondoImagenOscuro = 0xFF16171A;  // detrás de una imagen del visor
inline constexpr QRgb burbujaOscura = 0xFF1A1A2E;      // burbuja de una gráfica

// Degradados: del color de arriba (Desde) al de abajo (Hasta).
inline constexpr QRgb degradadoGrisDesde = 0xFFA9A49F; // tarjeta de enlace gris
inline constexpr QRgb degradadoGrisHasta = 0xFF6F6B67;
inline constexpr QRgb degradadoRojoHasta = 0xFF8B1E12;   // tarjeta de enlace roja, desde rojoMarcaFondo
inline constexpr QRgb degradadoVerdeHasta = 0xFF24611A;  // tarjeta de enlace verde
inline constexpr QRgb degradadoAlarmaDesde = 0xFFE64A19; // insignia de una alarma
inline constexpr QRgb degradadoAlarmaHasta = 0xFFFF7043;
inline constexpr QRgb degradadoTarjetaAbajo = 0xFFE4E6EB;    // tarjeta de galería
inline constexpr QRgb degradadoMiniaturaArriba = 0xFFF3F5F9; // miniatura de una tarjeta del panel
inline constexpr QRgb degradadoMiniaturaAbajo = 0xFFE6EBF3;
inline constexpr QRgb rojoFranjaInicio = 0xFF6E120A; // inicio de la franja de ajustes
inline constexpr QRgb inicioProgreso = 0xFFE0533F;   // inicio de la barra de progreso de un asistente

// Estados, avisos y acentos.
inline constexpr QRgb rojoError = 0xFFD32F2F;        // errores, borrar, lo vencido
inline constexpr QRgb textoErrorOscuro = 0xFF8E2424; // error al exportar
inline constexpr QRgb rojoAccionAviso = 0xFFFF8A80;  // acción de la edición que avisa
inline constexpr QRgb pildoraActiva = 0xFFA52314;    // píldora de un panel activo
inline constexpr QRgb grabando = 0xFFFF4D4D;         // punto de una grabación
inline constexpr QRgb fondoRojoClaro = 0xFFFFEBEE;   // relleno inicial de un estado
inline constexpr QRgb rojoMuyOscuro = 0xFF5A0F08;
inline constexpr QRgb rojoProfundo = 0xFF8C1B0F;
inline constexpr QRgb rojoOscuro = 0xFF8E1B10;
inline constexpr QRgb guia = 0xFFE91E63;          // guías de alineación al editar
inline constexpr QRgb verdeGuardado = 0xFF2E7D32; // guardado, publicado y éxito de un mensaje
inline constexpr QRgb verdeAviso = 0xFF388E3C;    // aviso de éxito
inline constexpr QRgb grisNeutro = 0xFF6B6B6B;    // lo que avisa sin gravedad (sin conexión, breve)
inline constexpr QRgb exitoVivo = 0xFF4CAF50;     // éxito en un mensaje vivo
// En marcha, conectado, regla encendida; serie y muestra.
inline constexpr QRgb verdeActivo = 0xFF43A047;
inline constexpr QRgb vigente = 0xFF2E9D57;       // un plazo vigente
inline constexpr QRgb verdeAnclado = 0xFF2E9E5B;  // extremos anclados; condición que no salta; en línea
inline constexpr QRgb verdeAcento = 0xFF3E8E2A;   // tarjeta de enlace verde
inline constexpr QRgb verdeClaro = 0xFF6DB04F;    // tarjeta de enlace verde
inline constexpr QRgb guardadoClaro = 0xFF7BD88F; // guardado, sobre fondo oscuro
inline constexpr QRgb verdeProfundo = 0xFF1B5E20;
inline constexpr QRgb fondoActual = 0xFFE8F5E9;     // la versión actual
inline constexpr QRgb fondoAvisoAmbar = 0xFFFFF8E1; // aviso de una página, tinte claro
inline constexpr QRgb fondoAmbar = 0xFFFFF8E6;      // aviso ámbar de un control
inline constexpr QRgb ambarOscuro = 0xFF6B4A00;
inline constexpr QRgb textoAmbar = 0xFF8A6D1F; // texto de un aviso ámbar
inline constexpr QRgb ambarProfundo = 0xFF9A6200;
inline constexpr QRgb avisoPendientes = 0xFFB26A00;
inline constexpr QRgb amarilloAviso = 0xFFD4A017;  // estado amarillo de una instalación
inline constexpr QRgb porVencer = 0xFFE08A00;      // un plazo a punto de vencer
inline constexpr QRgb marcaPendiente = 0xFFE09B1B; // marca de lo pendiente
inline constexpr QRgb confirmacionPendiente = 0xFFF2A100;
inline constexpr QRgb severidadMedia = 0xFFD9B93C;
inline constexpr QRgb severidadAlta = 0xFFE08A2E;
inline constexpr QRgb severidadNinguna = 0xFF9A9A96;
inline constexpr QRgb naranjaAviso = 0xFFF57C00;    // aviso de un mensaje
inline constexpr QRgb naranjaClaro = 0xFFFFE0B2;    // avatar de la personificación; texto de las fuentes
inline constexpr QRgb naranjaIcono = 0xFFFFCC80;    // icono de las fuentes
inline constexpr QRgb textoAvisoAmbar = 0xFF6D4C41; // texto de un aviso sobre fondoAvisoAmbar
inline constexpr QRgb textoAvisoTenue = 0xFF8D6E63; // cerrar un aviso; correo en la personificación
inline constexpr QRgb azulEnlace = 0xFF1E63D6;
inline constexpr QRgb iconoCambio = 0xFF2B6CB0; // un cambio propuesto
inline constexpr QRgb fondoCambio = 0xFFEAF2FB;
inline constexpr QRgb azulEstado = 0xFF2B7DC8; // estado azul de una instalación
inline constexpr QRgb azulInformacion = 0xFF4A90D9;
inline constexpr QRgb azulSinDestino = 0xFF6E86A8;    // acción rota, sin destino
inline constexpr QRgb azulGrupo = 0xFF1976D2;         // pin de un grupo en el inicio
inline constexpr QRgb azulPermiso = 0xFF1565C0;       // derecho de editar y permiso personalizado
inline constexpr QRgb verdePermisoGrupo = 0xFF16A34A; // permiso que viene de un grupo
inline constexpr QRgb previaTuberia = 0xFF8A94A3;
inline constexpr QRgb estadoParado = 0xFF9AA4AE;
inline constexpr QRgb acentoGris = 0xFF9A9590;  // tarjeta de enlace gris
inline constexpr QRgb acentoGrupo = 0xFF3D7A70; // grupo de enlaces
inline constexpr QRgb barraGrupo = 0xFF57998D;
inline constexpr QRgb violetaTipo = 0xFF7B5CE0; // tipo de una actividad
inline constexpr QRgb puntoAdministrador = 0xFF7E57C2;
inline constexpr QRgb bordeAdministrador = 0xFFDCD3F0;
inline constexpr QRgb fondoAdministrador = 0xFFF3F0FA;

// Series, escalas y muestras: colores que se reconocen por su tono.
inline constexpr QRgb azulGrisSerie = 0xFF37474F; // series y reglas
inline constexpr QRgb azulSerie = 0xFF1E88E5;     // series y reglas; muestra de la paleta
inline constexpr QRgb amarilloSerie = 0xFFF9A825; // series y reglas
inline constexpr QRgb moradoSerie = 0xFF8E24AA;   // series y reglas; muestra de la paleta
// La paleta de las series de las gráficas en vivo de Modbus (con rojoMarca, verdeGuardado y avisoPendientes).
inline constexpr QRgb azulSerieModbus = 0xFF1565C0;
inline constexpr QRgb moradoSerieModbus = 0xFF9C27B0;
inline constexpr QRgb verdeAzuladoSerieModbus = 0xFF009688;
// Panel esmerilado de una ventana flotante: blanco translúcido con su borde claro.
inline constexpr QRgb panelEsmerilado = 0xE8FAFAFC;
inline constexpr QRgb bordeEsmerilado = 0xC8FFFFFF;
inline constexpr QRgb escalaFrio = 0xFF2B7FD8; // escala de una pieza 3D, del azul al rojo
inline constexpr QRgb escalaTemplado = 0xFF29B6A8;
inline constexpr QRgb escalaCalido = 0xFFF6C344;
inline constexpr QRgb rojoVivo = 0xFFE53935;        // el final de una escala; muestra de la paleta
inline constexpr QRgb grisCarbon = 0xFF212121;      // muestra de la paleta
inline constexpr QRgb muestraAmarillo = 0xFFFDD835; // muestras de la paleta del selector de color
inline constexpr QRgb muestraNaranja = 0xFFFB8C00;
inline constexpr QRgb muestraTurquesa = 0xFF00897B;
inline constexpr QRgb muestraCeleste = 0xFF039BE5;
inline constexpr QRgb muestraIndigo = 0xFF3949AB;
// Muestras de un icono sobre su tesela: los tonos del icono y los fondos claros de la tesela.
inline constexpr QRgb muestraIconoNaranja = 0xFFE8820C;
inline constexpr QRgb muestraIconoRojo = 0xFFDC2626;
inline constexpr QRgb muestraIconoRosa = 0xFFDB2777;
inline constexpr QRgb muestraIconoVioleta = 0xFF7C3AED;
inline constexpr QRgb muestraIconoAzul = 0xFF2563EB;
inline constexpr QRgb muestraIconoCian = 0xFF0891B2;
inline constexpr QRgb muestraIconoVerde = 0xFF059669;
inline constexpr QRgb muestraIconoLima = 0xFF65A30D;
inline constexpr QRgb muestraIconoOcre = 0xFFCA8A04;
inline constexpr QRgb muestraIconoPiedra = 0xFF78716C;
inline constexpr QRgb muestraTeselaCrema = 0xFFFFF4E6;
inline constexpr QRgb muestraTeselaRojo = 0xFFFEF2F2;
inline constexpr QRgb muestraTeselaRosa = 0xFFFDF2F8;
inline constexpr QRgb muestraTeselaVioleta = 0xFFF5F3FF;
inline constexpr QRgb muestraTeselaAzul = 0xFFEFF6FF;
// Aspecto de cada tipo de archivo en una carpeta: el tono del icono y el fondo claro de su tesela.
inline constexpr QRgb archivoPdf = 0xFF4F46E5;
inline constexpr QRgb teselaArchivoPdf = 0xFFEEEDFE;
inline constexpr QRgb archivoImagen = 0xFF9333EA;
inline constexpr QRgb teselaArchivoImagen = 0xFFF3E8FF;
inline constexpr QRgb teselaArchivoVideo = 0xFFFEE2E2;
inline constexpr QRgb archivoHtml = 0xFF0F766E;
inline constexpr QRgb teselaArchivoHtml = 0xFFE6F4F1;
inline constexpr QRgb archivoTexto = 0xFF2563B8;
inline constexpr QRgb teselaArchivoHoja = 0xFFEAF5E8;
inline constexpr QRgb archivoComprimido = 0xFFB45309;
inline constexpr QRgb teselaArchivoComprimido = 0xFFFFF7ED;
inline constexpr QRgb teselaArchivoOtro = 0xFFF0EFE9;
inline constexpr QRgb bordeSoltarArchivos = 0x33FFFFFF; // filo del velo al soltar archivos
inline constexpr QRgb muestraTeselaCian = 0xFFECFEFF;
inline constexpr QRgb muestraTeselaVerde = 0xFFF0FDF4;
inline constexpr QRgb muestraTeselaLima = 0xFFF7FEE7;
inline constexpr QRgb muestraTeselaAmarillo = 0xFFFEFCE8;
inline constexpr QRgb muestraTeselaPiedra = 0xFFF1EFE8;

// Sombras y velos.
inline constexpr QRgb sombraTarjetaLeve = 0x09000000; // tarjeta de un asistente
inline constexpr QRgb sombraCabecera = 0x0D000000;    // cabecera y borde de tarjeta de un asistente
inline constexpr QRgb sombraLejanaLeve = 0x12000000;
inline constexpr QRgb sombraTenue = 0x14000000; // sombra de un elemento; pistas y segmentos pendientes
inline constexpr QRgb sombraBarra = 0x1E000000; // barra de navegación estrecha
inline constexpr QRgb sombraMarca = 0x21000000;
inline constexpr QRgb sombraMenuContextual = 0x22000000;
inline constexpr QRgb sombraPico = 0x26000000;         // pico de un globo
inline constexpr QRgb bordeControlNativo = 0x29000000; // botones y contornos del estilo de Qt
inline constexpr QRgb sombraAsa = 0x33000000;          // asas, ventanas lejanas, borde de una caja
inline constexpr QRgb barraDesplazamiento = 0x3C000000;
inline constexpr QRgb sombraBarraMarca = 0x3F000000;
inline constexpr QRgb sombraMensaje = 0x42000000;
inline constexpr QRgb sombraProfunda = 0x47000000; // asa de una barra de desplazamiento, sombra lejana
inline constexpr QRgb sombraCaja = 0x4D000000;
inline constexpr QRgb sombraBotonMapa = 0x55000000; // también el dibujo de un marcador
inline constexpr QRgb sombraMarcada = 0x59000000;   // pomos, marcadores; velo al abrir
inline constexpr QRgb barreraLista = 0x61000000;    // bajo una lista desplegada
inline constexpr QRgb sombraOscura = 0x66000000;    // botones, lupa, fondo; velo de un archivo
inline constexpr QRgb marcoCelda = 0x8A000000;      // celda de la paleta
inline constexpr QRgb sombraFuera = 0x8C000000;     // fuera de un recorte; icono de cerrar sobre cristal
inline constexpr QRgb fondoInsignia = 0x99000000;
inline constexpr QRgb fondoPistaLente = 0xBF000000;    // pista del cuentagotas
inline constexpr QRgb fondoAvisoFlotante = 0xDD000000; // aviso flotante y mensaje por omisión
inline constexpr QRgb sombraNaranja = 0x1CE65100;      // sombra de la personificación

// Cristal, brillos y fondos translúcidos.
inline constexpr QRgb halo = 0x14FFFFFF; // halo de un botón de marca; borde de un aviso oscuro
inline constexpr QRgb haloPulsado = 0x1FFFFFFF;
inline constexpr QRgb cristalAbajo = 0x29FFFFFF;  // parte baja de un cristal
inline constexpr QRgb cristalArriba = 0x6BFFFFFF; // parte alta de un cristal
inline constexpr QRgb brilloCristal = 0x59FFFFFF;
inline constexpr QRgb filoCristal = 0x5AFFFFFF;
inline constexpr QRgb veloCristal = 0x6EFFFFFF;
inline constexpr QRgb bordeCristalTenue = 0x8CFFFFFF;
// Control sobre cristal; borde de una tarjeta teñida.
inline constexpr QRgb fondoControlCristal = 0x96FFFFFF;
inline constexpr QRgb brilloLogo = 0x99FFFFFF;
inline constexpr QRgb fondoEtiquetaFlotante = 0xD9FFFFFF; // etiqueta sobre un mapa
inline constexpr QRgb aroLogo = 0xE6FFFFFF;
inline constexpr QRgb fondoTarjetaFlotante = 0xEBFFFFFF; // botón o tarjeta sobre el visor
inline constexpr QRgb cristalBarraArriba = 0xF0FFFFFF;   // barra de navegación
inline constexpr QRgb cristalBarraAbajo = 0xE1FAFAFA;
inline constexpr QRgb cristalEscritura = 0xF5FFFFFF; // panel de escritura
// El final de un brillo que se desvanece, sin tirar a negro.
inline constexpr QRgb brilloDesvanecido = 0x00FFFFFF;
inline constexpr QRgb fondoCajaCristal = 0x64F7F7F7;
inline constexpr QRgb fondoCapaOscura = 0xE6101010; // capa sobre el visor
inline constexpr QRgb etiquetaOscura = 0xCC202124;  // etiqueta del instante al exportar
inline constexpr QRgb pildoraOscura = 0xEE202124;
inline constexpr QRgb ayudaOscura = 0xEB23272E;       // ayuda mientras se dibuja
inline constexpr QRgb fondoNaranjaTenue = 0x33FFB74D; // fondo de las fuentes
// rojoMarca translúcido, con algo que soltar encima.
inline constexpr QRgb bordeSoltar = (rojoMarca & 0x00FFFFFFu) | 0x59000000u;
// rojoMarca translúcido.
inline constexpr QRgb celdaSeleccionada = (rojoMarca & 0x00FFFFFFu) | 0x14000000u;
inline constexpr QRgb fondoAvisoExito = 0x1E63A830; // verdeExito translúcido

// Los tipos de campo del constructor de formularios y los chips apagados de su resumen.
inline constexpr QRgb cianTipo = 0xFF06B6D4;
inline constexpr QRgb indigoTipo = 0xFF4338CA;
inline constexpr QRgb ambarTipo = 0xFFD97706;
inline constexpr QRgb rosaTipo = 0xFFEC4899;
inline constexpr QRgb marronTipo = 0xFF8B5E3C;
inline constexpr QRgb oroTipo = 0xFFFFD700;
inline constexpr QRgb fondoChipApagado = 0xFFF1F5F9;
inline constexpr QRgb textoChipApagado = 0xFF94A3B8;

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

// ─── Espaciado, radios y anchos (píxeles) ──────────────────────────────────────────────────────

// Ancho de ventana por debajo del cual el shell, sus barras y sus ventanas pasan a la disposición
// estrecha.
inline constexpr int anchoEstrecho = 700;
// Ancho desde el que el cuerpo de un asistente muestra su riel de pasos.
inline constexpr int anchoRielAsistente = 820;

} // namespace Tokens
