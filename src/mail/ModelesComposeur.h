#pragma once
// What the composer's templates, signature and reply do to its texts, without
// a window: the lines of the template list, the subject and body a chosen
// template gives, the signature put before the closing body tag, and the
// quoted header and page of a reply.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Base;

namespace ModelesComposeur {

// A template line is indented by eight blanks; a group line is not.
inline const QString Retrait = QStringLiteral("        ");
// Over this many templates the list is grouped.
inline constexpr int SeuilGroupes = 20;

// The group word of a template name: the third word of a name like
// "AB C Devis" (two letters, one character, then words), else the first
// word; a name of just "AB C" keeps the previous name's word.
QString MotDeGroupe(const QString& nom, const QString& precedent);
// The lines of the list for the names in their order.
QStringList LignesListe(const QStringList& noms);
// A line whose first three characters are blanks.
bool EstLigneModele(const QString& ligne);

// The e-mail templates by name, case ignored.
QStringList NomsModeles(Base& base);

struct Modele {
  QString sujet;
  QString contenu;
};
// The template of that name (CR LF removed from the name); nothing when the
// name is unknown, or, with *echec set, when the table cannot be read.
std::optional<Modele> LireModele(Base& base, const QString& nom, bool* echec = nullptr);

// A merge of the hash-sign fields for a company and a contact.
using Fusion = std::function<QString(const QString& texte, qint32 numSoc, qint32 numContact)>;

// The subject once the template is chosen: a fax subject keeps its beginning
// and gets ":" and the template's subject unmerged; without company the
// template's subject unmerged; else merged.
QString Sujet(const QString& sujetActuel, const QString& objetFax, const QString& numSoc, const QString& numContact,
              const QString& sujetModele, const Fusion& fusion);
// The body: the stored page's "=unicode" made "=windows-1252", then merged.
QString Corps(const QString& contenu, const QString& numSoc, const QString& numContact, const Fusion& fusion);
// The contact whose fields a chosen template merges ("-1": none): the one
// the opener named; else the contact the addressee's address belongs to (the
// first address of the "To" text, "Name<address>" or a bare address, case
// ignored), in the company when one is given; else the company screen's
// contact, only when the address is that contact's.
QString ContactAFusionner(Base& base, const QString& contactOuvreur, const QString& contactCarte,
                          const QString& destinataire, const QString& numSoc);
// The first e-mail address of a "To" text; "" when it holds none.
QString PremiereAdresse(const QString& destinataire);

// The numeric value of a box as the merge takes it ("-1", "42", " 7 "); 0
// when it holds no number.
qint32 Numero(const QString& boite);

// The signature inserted before every "</body>", followed by CR LF.
QString AvecSignature(const QString& html, const QString& signature);

// The quoted header of a reply, its three values HTML-escaped.
QString EnteteReponse(const QString& emetteur, const QString& destinataire, const QString& sujet);
// The reply page: the header, then the quoted content, CR LF made "<br>".
QString PageReponse(const QString& entete, const QString& contenu);

}  // namespace ModelesComposeur
