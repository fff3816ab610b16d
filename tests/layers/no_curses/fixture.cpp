// The one source of every target of the fixture project; it is configured, never built.
