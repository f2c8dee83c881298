#pragma once
// The text-fit table: every window's tests draw these lines (UTF-8, 50 characters each,
// as a record field holds them) and check that they show whole inside their boxes.

namespace zortana::testing {

// Real message lines cut to the 50 characters of a field: the widest mixed-case ones,
// with accents, digits, guillemets and the euro sign.
inline constexpr const char* kFullLengthLines[] = {
    "¿Desea guardar los cambios realizados en el archiv",
    "No se puede abrir el archivo porque está en uso po",
    "La contraseña introducida no coincide con la regis",
    "Introduzca su número de identificación y la contra",
    "Compruebe la conexión a Internet y vuelva a intent",
    "¿Quiere sustituir «informe-anual.docx» por el nuev",
    "Hay 1.204 mensajes sin leer en la bandeja de entra",
    "Márquelo para que la aplicación recuerde su elecci",
    "Importe máximo: 1.234.567,89 € (IVA incluido, 21 %",
    "Domingo, 12 de diciembre de 2024, a las 18:45 hora",
    "Windows Media Player: WMV, MPEG, AVI, MKV, MOV y W",
    "Últimos cambios: Álvaro Martín Gómez, Mónica Núñez",
    "Móvil: +34 912 345 678 — Correo: mmartinez@empresa",
    "Guarde el PDF en «Mis documentos» antes de cerrarl",
    "Nombre: María Gómez Muñoz. DNI: 12345678-Z, Madrid",
};

}  // namespace zortana::testing
