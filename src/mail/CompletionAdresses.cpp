/*
 * Turns what is typed in an address field into a list of contacts. A field's text is reduced to a
 * fragment, Rechercher looks it up through an escaped LIKE pattern, and Lignes formats the
 * contacts found. An empty optional means no search or a failed one, which differs from a search
 * that finds nobody.
 */
#include "mail/CompletionAdresses.h"

#include "core/Base.h"
#include "core/TraitementChaines.h"

namespace CompletionAdresses {

QString NettoyerDestinataire(const QString& texte) {
  QString propre = texte;
  propre.remove(QChar(8));
  propre.remove(QChar(13));
  const qsizetype paire = propre.indexOf(QStringLiteral("><"));
  if (paire >= 0) {
    propre = propre.mid(paire + 1);
    propre.remove(u'<');
    propre.remove(u'>');
  }
  return propre;
}

std::optional<QString> FragmentDestinataire(const QString& texte) {
  if (texte.size() > 1 && !texte.contains(u'@')) return texte;
  return std::nullopt;
}

std::optional<QString> FragmentCopie(const QString& texte, int seuil) {
  if (texte.trimmed().size() <= 1) return std::nullopt;
  // Positions counted from 1, as the thresholds are.
  const qsizetype pointVirgule = texte.indexOf(u';') + 1;
  const qsizetype virgule = texte.indexOf(u',') + 1;
  if (pointVirgule > seuil || virgule > seuil) {
    QString copie = texte;
    if (pointVirgule > 1) copie.replace(u';', u',');
    const QString fragment = copie.mid(copie.lastIndexOf(u',') + 1).trimmed();
    if (fragment.size() > 1 && !fragment.contains(u'@')) return fragment;
    return std::nullopt;
  }
  if (!texte.contains(u'@')) return texte;
  return std::nullopt;
}

QString MotifContient(const QString& fragment) { return u'%' + TraitementChaines::MotifLike(fragment) + u'%'; }

std::optional<std::vector<Contact>> Rechercher(Base& base, const QString& fragment) {
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Prenom, Nom, Email FROM Contacts WHERE Email LIKE ? ESCAPE '\\'"), {MotifContient(fragment)});
  if (!lignes.EstOuvert()) return std::nullopt;
  std::vector<Contact> contacts;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    const QVariant email = lignes.Champ(2);
    contacts.push_back({lignes.Texte(0), lignes.Texte(1), email.toString(), email.isNull()});
  }
  // Reading can also fail part way, so the error is checked again after the loop and a partial
  // list is dropped.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return contacts;
}

QString LigneCandidate(const Contact& contact) {
  return QString(contact.prenom + u' ' + contact.nom).trimmed() + u'<' + contact.email + u'>';
}

QStringList Lignes(const std::vector<Contact>& contacts, const QStringList* champs) {
  QStringList lignes;
  if (contacts.empty()) return lignes;
  lignes.reserve(qsizetype(contacts.size()) + 1);
  lignes << QString();
  for (const Contact& contact : contacts) {
    if (champs) {
      // When this filter leaves out every contact, the list still holds its empty first line.
      if (contact.emailNul || contact.email.isEmpty()) continue;
      bool present = false;
      for (const QString& champ : *champs) present = present || champ.contains(contact.email);
      if (present) continue;
    }
    lignes << LigneCandidate(contact);
  }
  return lignes;
}

}  // namespace CompletionAdresses
