#pragma once
// What the identity pages of the settings dialog do at once, without their
// widgets: the number of decimals, the value list of the first custom
// company field and the logo tag of the signature.

#include <QString>
#include <QStringList>
#include <optional>

namespace PagesIdentite {

inline constexpr int kDecimalesMax = 6;

// The number of decimals a typed text gives: a whole number in decimal
// digits, kept within 0 to 6; nothing for any other text (empty included).
std::optional<int> Decimales(const QString& texte);

// <database folder>/PJ/listeFree1.txt.
QString FichierListeFree(const QString& chemin);
// Writes the values, one per line ended by CR LF in the ANSI code page, only
// when the file does not exist yet; false when it had to be written and
// could not be.
bool PreparerListeFree(const QString& fichier, const QStringList& valeurs);

// The line the signature receives for an uploaded logo: CR LF, then
// <img src="address" Width=150>, the address quoted and escaped; nothing
// unless the upload answered an http(s) address other than the local path.
std::optional<QString> BaliseLogo(const QString& adresse, const QString& cheminLocal);

inline const QString kLogoAjoute =
    QStringLiteral("La balise HTML de l'image de votre logo a été rajoutée dans votre signature");

}  // namespace PagesIdentite
