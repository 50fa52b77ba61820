"""The pieces of make-many.py: drawing a song, its voices, its band, its files."""
