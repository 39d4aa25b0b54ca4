/*
 * Turns a button index or a colour value into text: a tool tip, or a script that calls execCommand
 * on the page's editor. The functions hold no state and run nothing themselves.
 */
#include "mail/MiseEnFormeComposeur.h"

namespace MiseEnFormeComposeur {

std::optional<QString> Script(int index) {
  // Holds the whole argument list of execCommand, quotes included: index 31 gives
  // editor.document.execCommand('FontSize',0,3);
  const char* commande = nullptr;
  switch (index) {
    case 4: commande = "'bold'"; break;
    case 5: commande = "'italic'"; break;
    case 6: commande = "'underline'"; break;
    case 7: commande = "'justifyleft'"; break;
    case 9: commande = "'justifycenter'"; break;
    case 10: commande = "'Indent'"; break;
    case 12: commande = "'createlink'"; break;
    case 15: commande = "'Outdent'"; break;
    // The prompt opens in the page when the script runs, and its answer becomes the image address.
    // An apostrophe in "l image" would end the quoted string and break the script.
    case 16: commande = "'InsertImage',0,prompt('Adresse URL de l image à insérer','http://')"; break;
    case 31: commande = "'FontSize',0,3"; break;
    default: return std::nullopt;
  }
  return QStringLiteral("editor.document.execCommand(") + QString::fromUtf8(commande) + QStringLiteral(");");
}

QString Bulle(int index) {
  switch (index) {
    case 0: return QStringLiteral("Ajouter une pièce jointe");
    case 1: return QStringLiteral("Vérifier l'orthographe");
    case 2: return QStringLiteral("Couleur de police");
    case 4: return QStringLiteral("Police de caractère en gras");
    case 5: return QStringLiteral("Police de caractère italique");
    case 6: return QStringLiteral("Police de caractère soulignée");
    case 7: return QStringLiteral("Allignement à gauche");
    case 9: return QStringLiteral("Centré");
    case 10: return QStringLiteral("Indentation à droite");
    case 12: return QStringLiteral("Lien hypertexte");
    case 13: return QStringLiteral("Modifier le modèle");
    case 15: return QStringLiteral("Retrait à gauche");
    case 16: return QStringLiteral("Insérer une image");
    case 31: return QStringLiteral("Incrémente taille police");
    default: return QString();
  }
}

QString CouleurHexa(int valeur) {
  // The mask keeps the low 24 bits, so the digits come out as blue, green, red. A value of 255,
  // pure red, gives "0000FF" here and "FF0000" after the swap below.
  const QString hexa = QStringLiteral("%1").arg(uint(valeur) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
  return hexa.mid(4, 2) + hexa.mid(2, 2) + hexa.left(2);
}

std::optional<QString> ScriptCouleur(int valeur) {
  if (valeur <= 0) return std::nullopt;
  return QStringLiteral("editor.document.execCommand('ForeColor',0,'") + CouleurHexa(valeur) + QStringLiteral("');");
}

}  // namespace MiseEnFormeComposeur
