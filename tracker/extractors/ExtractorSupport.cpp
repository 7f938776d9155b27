// The per-application extractors of this folder: each is a class without state
// with one class method, `static void writeDetailsForActivity(ZRActivity&)`, that
// fills the activity's details in place; the registry in tracker/ maps bundle
// identifiers to them.
