#pragma once
// The address completion of the composer's three address fields, without a
// window: what a field's text becomes, which fragment it searches, the
// search of the contacts whose address contains it, and the lines the
// drop-down list shows.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Base;

namespace CompletionAdresses {

struct Contact {
  QString prenom;
  QString nom;
  QString email;
  bool emailNul = false;
};

// The To field's text cleaned: backspaces and carriage returns removed; a
// text holding "><" keeps what follows the "<" of its first "><", without
// any "<" or ">".
QString NettoyerDestinataire(const QString& texte);
// The fragment the To field searches: the whole text when it is longer than
// one character and holds no "@"; nothing (the list hides) otherwise.
std::optional<QString> FragmentDestinataire(const QString& texte);
// The fragment of a Cc (seuil 0) or Bcc (seuil 1) field; nothing when the
// field searches nothing.
std::optional<QString> FragmentCopie(const QString& texte, int seuil);

// The LIKE pattern "%fragment%" with "\", "%" and "_" escaped by "\".
QString MotifContient(const QString& fragment);
// The contacts whose address contains the fragment, case ignored, in the
// order the database gives them; nothing when the search fails.
std::optional<std::vector<Contact>> Rechercher(Base& base, const QString& fragment);

// "Prénom Nom" trimmed, then "<", the address, ">".
QString LigneCandidate(const Contact& contact);
// The list after a search: an empty line, then one line per contact; with
// champs given, a contact without address or whose address stands in one of
// them (case-sensitive substring) is left out. Empty when no contact came.
QStringList Lignes(const std::vector<Contact>& contacts, const QStringList* champs = nullptr);

}  // namespace CompletionAdresses
